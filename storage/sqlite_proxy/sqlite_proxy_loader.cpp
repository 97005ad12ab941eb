#include "storage/sqlite_proxy/sqlite_proxy_loader.h"

#include <memory>
#include <new>

#include "foundation/base/module_path.h"
#include "storage/sqlite_proxy/sqlite_proxy_exception.h"

namespace storage {

SqliteProxy g_sqliteProxy;

namespace {

const wchar_t kLibraryName[] = L"sqlite3.dll";
// The library's path with its terminating zero stays below 260 units.
constexpr size_t kMaxLibraryPathLength = 258;

}  // namespace

SqliteProxy::SqliteProxy() : library_(nullptr), entries_() {}

void* SqliteProxy::Resolve(int index, const char* name) {
  // Held for loading and look-up only, never while SQLite runs: the proxy must not serialise
  // the two threads' database work.
  base::ScopedLock lock(&lock_);
  if (!library_) Load();
  void* address = entries_[index];
  if (!address) {
    address = reinterpret_cast<void*>(GetProcAddress(library_, name));
    // Nothing is remembered about a miss: the next call looks again.
    if (!address) throw SqliteProxyGetProcAddressFailedException();
    entries_[index] = address;
  }
  return address;
}

void SqliteProxy::Load() {
  // Only the copy beside the component is ever loaded: a bare "sqlite3.dll" would be looked
  // for along the search path (current directory included).
  // Every failure of the proxy itself is one of its own exceptions, running short of memory
  // included.
  wchar_t* path = nullptr;
  bool found = false;
  try {
    found = base::ModuleFilePathW(&path, kLibraryName, kMaxLibraryPathLength);
  } catch (const std::bad_alloc&) {
  }
  if (!found) throw SqliteProxyException();
  const std::unique_ptr<wchar_t[]> owned(path);
  HMODULE library = LoadLibraryW(path);
  // A failed load leaves no trace, so a library put in place later is picked up.
  if (!library) throw SqliteProxyLoadLibraryFailedException();
  library_ = library;
}

}  // namespace storage

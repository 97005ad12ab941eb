#include "storage/sqlite_proxy/sqlite_proxy_loader.h"

#include <cstring>

#include "foundation/base/module_path.h"
#include "storage/sqlite_proxy/sqlite_proxy_exception.h"

namespace storage {

SqliteProxy g_sqliteProxy;

namespace {

constexpr DWORD kPathUnits = 260;
const wchar_t kLibraryName[] = L"sqlite3.dll";
constexpr size_t kLibraryNameUnits = sizeof(kLibraryName) / sizeof(wchar_t);  // with the zero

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
  wchar_t path[kPathUnits];
  const DWORD length = GetModuleFileNameW(base::GetComponentModule(), path, kPathUnits);
  if (length == 0 || length >= kPathUnits) throw SqliteProxyException();
  size_t kept = 0;
  for (DWORD i = 0; i < length; ++i) {
    if (path[i] == L'\\') kept = i + 1;
  }
  // A bare "sqlite3.dll" would be looked for along the search path (current directory
  // included): only the copy beside the component is ever loaded.
  if (kept == 0) throw SqliteProxyException();
  if (kept + kLibraryNameUnits >= kPathUnits) throw SqliteProxyException();
  std::memcpy(path + kept, kLibraryName, sizeof(kLibraryName));
  HMODULE library = LoadLibraryW(path);
  // A failed load leaves no trace, so a library put in place later is picked up.
  if (!library) throw SqliteProxyLoadLibraryFailedException();
  library_ = library;
}

}  // namespace storage

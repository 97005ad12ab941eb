// The proxy's state: the loaded library and the address of every entry. Internal to the
// proxy; only the entries reach it.
#pragma once

#include "foundation/base/locks.h"
#include "foundation/base/platform.h"

namespace storage {

namespace sqlite_entry {
enum Index : int {
#define SQLITE_PROXY_ENTRY(result, name, params, args) name,
#include "storage/sqlite_proxy/sqlite_entry_list.h"
#undef SQLITE_PROXY_ENTRY
  kCount
};
}  // namespace sqlite_entry

class SqliteProxy {
 public:
  SqliteProxy();
  SqliteProxy(const SqliteProxy&) = delete;
  SqliteProxy& operator=(const SqliteProxy&) = delete;

  // The library's address of the entry in slot index, loading the library and looking the
  // name up when that has not succeeded yet. Throws the SqliteProxyException family.
  void* Resolve(int index, const char* name);

 private:
  void Load();  // with lock_ held

  base::CriticalSection lock_;
  HMODULE library_;                     // set once, never freed
  void* entries_[sqlite_entry::kCount];  // each set once
};

// The one proxy of the process.
extern SqliteProxy g_sqliteProxy;

}  // namespace storage

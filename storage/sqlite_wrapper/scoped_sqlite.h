// Owners of what SQLite hands out through the proxy: a compiled statement (finalized) and the
// result array of sqlite3_get_table (freed). Closing never throws: a failure of the proxy on
// the way (a library without the entry) is swallowed, as a destructor must. An owner belongs
// to the thread that uses the connection.
#pragma once

#include "foundation/base/scoped_handle.h"
#include "storage/sqlite_proxy/sqlite_proxy.h"

namespace storage {

struct StatementTraits {
  using Handle = sqlite3_stmt*;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) noexcept {
    try {
      sqlite3_finalize(h);
    } catch (...) {
    }
  }
};
using ScopedStatement = base::ScopedHandle<StatementTraits>;

struct TableResultsTraits {
  using Handle = char**;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) noexcept {
    try {
      sqlite3_free_table(h);
    } catch (...) {
    }
  }
};
using ScopedTableResults = base::ScopedHandle<TableResultsTraits>;

}  // namespace storage

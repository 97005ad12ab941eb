// The entries under SQLite's names. Each forwarder has the exact signature that sqlite3.h
// declares (the compiler holds the definitions to those declarations), asks the proxy for the
// library's function and calls it outside the proxy's lock with its arguments unchanged, so
// that results (doubles, 64-bit integers) pass back untouched.
#include "storage/sqlite_proxy/sqlite_proxy.h"
#include "storage/sqlite_proxy/sqlite_proxy_loader.h"

#define SQLITE_PROXY_ENTRY(result, name, params, args)                                       \
  result name params {                                                                        \
    return reinterpret_cast<decltype(&::name)>(                                               \
        storage::g_sqliteProxy.Resolve(storage::sqlite_entry::name, #name)) args;             \
  }
#include "storage/sqlite_proxy/sqlite_entry_list.h"
#undef SQLITE_PROXY_ENTRY

// Offered because the interface has them, but they cannot forward a variable argument list.
// They fail at once, without loading anything.
char* sqlite3_mprintf(const char*, ...) { throw storage::SqliteProxyException(); }
char* sqlite3_snprintf(int, char*, const char*, ...) { throw storage::SqliteProxyException(); }

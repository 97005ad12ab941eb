// SQLite 3 as the component sees it. The component is not linked against SQLite: every
// function of sqlite3.h that the proxy offers is defined here under SQLite's own name and
// signature, loads "sqlite3.dll" from the component's directory on first use and forwards to
// the library's function of that name. Failures of the proxy itself are thrown as the
// SqliteProxyException family (see sqlite_proxy_exception.h); SQLite's own results pass
// through unchanged.
//
// sqlite3_mprintf and sqlite3_snprintf cannot pass their variable argument lists on: they
// throw SqliteProxyException at once. Format with sqlite3_vmprintf.
//
// sqlite3.h supplies the types, the constants and the declarations. It also declares
// functions that the proxy does not offer: calling one of those fails at link time, which is
// what keeps SQLite reachable through the proxy only.
#pragma once

#include <sqlite3.h>

#include "storage/sqlite_proxy/sqlite_proxy_exception.h"

#ifdef __cplusplus
extern "C" {
#endif

// Offered by the proxy although this sqlite3.h no longer declares them; a library without
// them makes only these entries fail.
int sqlite3_column_numeric_type(sqlite3_stmt* statement, int column);
int sqlite3_key(sqlite3* db, const void* key, int keyLength);
int sqlite3_rekey(sqlite3* db, const void* key, int keyLength);

#ifdef __cplusplus
}
#endif

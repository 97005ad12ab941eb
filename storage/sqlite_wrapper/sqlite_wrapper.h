// The database wrapper: one include for all of its classes.
#pragma once

#include "storage/sqlite_proxy/sqlite_proxy.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_binary.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_buffer.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_db.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_exception.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_query.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_statement.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_table.h"

namespace storage {


}  // namespace storage

// One connection to an SQLite database, and the statements, queries and tables made on it.
// The busy timeout (60000 ms) is applied when the connection is opened.
#pragma once

#include "storage/sqlite_proxy/sqlite_proxy.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_query.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_statement.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_table.h"

namespace storage {

class CppSQLite3DB {
 public:
  CppSQLite3DB();
  virtual ~CppSQLite3DB();
  CppSQLite3DB(const CppSQLite3DB&) = delete;
  CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

  // Creates an empty database file when there is none. On failure the connection handle is
  // kept (SQLite hands one out even then) and close or the destructor releases it.
  void open(const char* file);
  void close();

  // Whether a table (not a view or an index) of exactly this name exists.
  bool tableExists(const char* table);
  // Runs every statement of sql; the number of rows changed by the last.
  int execDML(const char* sql);
  CppSQLite3Query execQuery(const char* sql);
  // The first value of the first row as an int.
  int execScalar(const char* sql);
  CppSQLite3Table getTable(const char* sql);
  CppSQLite3Statement compileStatement(const char* sql);
  sqlite3_int64 lastRowId();

  void setBusyTimeout(int milliseconds);

 private:
  sqlite3_stmt* compile(const char* sql);
  void checkDB();

  sqlite3* db_;
  int busy_timeout_ms_;
};

}  // namespace storage

// A statement compiled once and run any number of times with bound parameters (indexes count
// from 1). After every run, successful or not, it is reset and keeps its bindings.
#pragma once

#include "storage/sqlite_proxy/sqlite_proxy.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_query.h"
#include "storage/sqlite_wrapper/scoped_sqlite.h"

namespace storage {

class CppSQLite3Statement {
 public:
  CppSQLite3Statement();
  CppSQLite3Statement(sqlite3* db, sqlite3_stmt* vm);
  CppSQLite3Statement(CppSQLite3Statement&& other) noexcept = default;
  // Finalizes the own statement first, ignoring any failure (so does the destructor).
  CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept = default;
  CppSQLite3Statement(const CppSQLite3Statement&) = delete;
  CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;
  virtual ~CppSQLite3Statement() = default;

  // Runs to its end; the number of rows changed.
  int execDML();
  // The query reads this statement's rows but does not own the statement.
  CppSQLite3Query execQuery();

  // SQLite copies texts and bytes at once (SQLITE_TRANSIENT).
  void bind(int param, const char* value);
  void bind(int param, int value);
  void bind(int param, double value);
  void bind(int param, const unsigned char* blob, int length);
  void bindNull(int param);

  void reset();
  void finalize();

 private:
  void checkDB();
  void checkVM();

  sqlite3* db_;
  ScopedStatement vm_;
};

}  // namespace storage

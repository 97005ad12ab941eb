/*
 * Runs SQL on one connection and hands results out as query, statement or table objects. A query
 * goes through compile and a first step in execQuery, then the stepped statement moves into the
 * returned CppSQLite3Query; execScalar and tableExists build on that path. execDML and getTable
 * pass the SQL to SQLite whole instead. open has to come first: without a handle these calls throw
 * from checkDB.
 */
#include "storage/sqlite_wrapper/cpp_sqlite3_db.h"

#include <cstdlib>

#include "storage/sqlite_wrapper/cpp_sqlite3_buffer.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_exception.h"
#include "storage/sqlite_wrapper/wrapper_errors.h"

namespace storage {

namespace {
constexpr int kDefaultBusyTimeoutMs = 60000;
}  // namespace

CppSQLite3DB::CppSQLite3DB() : db_(nullptr), busy_timeout_ms_(kDefaultBusyTimeoutMs) {}

CppSQLite3DB::~CppSQLite3DB() {
  // The proxy can throw out of close, and an exception leaving a destructor would end the program.
  try {
    close();
  } catch (...) {
  }
}

void CppSQLite3DB::open(const char* file) {
  const int rc = sqlite3_open(file, &db_);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
  setBusyTimeout(busy_timeout_ms_);
}

void CppSQLite3DB::close() {
  if (!db_) return;
  sqlite3* db = db_;
  // Forgotten before the call, so that after a throw the destructor does not close the same handle
  // again.
  db_ = nullptr;
  sqlite3_close(db);
}

void CppSQLite3DB::setBusyTimeout(int milliseconds) {
  busy_timeout_ms_ = milliseconds;
  // Without a connection the value waits for open.
  if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

bool CppSQLite3DB::tableExists(const char* table) {
  // The name enters the SQL quoted, whatever its length or content.
  CppSQLite3Buffer sql;
  sql.format("select count(*) from sqlite_master where type='table' and name=%Q", table);
  if (!sql) throw CppSQLite3Exception(SQLITE_NOMEM, nullptr);
  return execScalar(sql) > 0;
}

int CppSQLite3DB::execDML(const char* sql) {
  checkDB();
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, error, true);
  return sqlite3_changes(db_);
}

CppSQLite3Query CppSQLite3DB::execQuery(const char* sql) {
  checkDB();
  ScopedStatement vm(compile(sql));
  const int rc = sqlite3_step(vm.Get());
  // The first step is already taken here, so a failing statement throws now and not at the first
  // read. The flag is true when it finished without a row, as an insert or an empty select does.
  if (rc == SQLITE_DONE) return CppSQLite3Query(db_, vm.Release(), true);
  if (rc == SQLITE_ROW) return CppSQLite3Query(db_, vm.Release(), false);
  // The failure's own code comes from finalize, not from the step.
  const int code = sqlite3_finalize(vm.Release());
  throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
}

int CppSQLite3DB::execScalar(const char* sql) {
  CppSQLite3Query query = execQuery(sql);
  if (query.eof() || query.numFields() < 1)
    throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kInvalidScalarQuery);
  // An SQL NULL reads as 0, as an empty text would.
  const char* value = query.fieldValue(0);
  // Conversion stops at the first character that is not a digit: "12.7" gives 12, "abc" gives 0.
  return value ? std::atoi(value) : 0;
}

CppSQLite3Table CppSQLite3DB::getTable(const char* sql) {
  checkDB();
  char** results = nullptr;
  int rows = 0;
  int cols = 0;
  char* error = nullptr;
  const int rc = sqlite3_get_table(db_, sql, &results, &rows, &cols, &error);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, error, true);
  return CppSQLite3Table(results, rows, cols);
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const char* sql) {
  checkDB();
  return CppSQLite3Statement(db_, compile(sql));
}

sqlite3_int64 CppSQLite3DB::lastRowId() {
  checkDB();
  return sqlite3_last_insert_rowid(db_);
}

sqlite3_stmt* CppSQLite3DB::compile(const char* sql) {
  checkDB();
  const char* tail = nullptr;
  sqlite3_stmt* vm = nullptr;
  // Compiles the first statement only: of "select 1; select 2" the second is left at tail and
  // never run.
  const int rc = sqlite3_prepare(db_, sql, -1, &vm, &tail);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, nullptr, true);
  return vm;
}

void CppSQLite3DB::checkDB() {
  if (!db_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kDatabaseNotOpen);
}

}  // namespace storage

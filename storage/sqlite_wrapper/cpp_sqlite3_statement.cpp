/*
 * Runs one compiled statement again and again: bind sets the parameters, then execDML steps to the
 * end and resets, or execQuery takes the first step and returns a cursor for the rest. The cursor
 * borrows the handle held in vm_, so it must not be read after this object is finalized or
 * destroyed. SQLite refuses to bind to a statement that has been stepped and not reset, so call
 * reset after reading a query and before the next bind.
 */
#include "storage/sqlite_wrapper/cpp_sqlite3_statement.h"

#include "storage/sqlite_wrapper/cpp_sqlite3_exception.h"
#include "storage/sqlite_wrapper/wrapper_errors.h"

namespace storage {

CppSQLite3Statement::CppSQLite3Statement() : db_(nullptr), vm_(nullptr) {}

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, sqlite3_stmt* vm) : db_(db), vm_(vm) {}

int CppSQLite3Statement::execDML() {
  checkDB();
  checkVM();
  const int rc = sqlite3_step(vm_.Get());
  if (rc != SQLITE_DONE) {
    // The failure's own code comes from the reset, which also readies the next run.
    const int code = sqlite3_reset(vm_.Get());
    throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
  }
  // SQLite counts the last INSERT, UPDATE or DELETE here, so a statement such as CREATE TABLE
  // leaves the earlier number standing.
  const int changes = sqlite3_changes(db_);
  const int reset = sqlite3_reset(vm_.Get());
  if (reset != SQLITE_OK) throw CppSQLite3Exception(reset, sqlite3_errmsg(db_));
  return changes;
}

CppSQLite3Query CppSQLite3Statement::execQuery() {
  checkDB();
  checkVM();
  const int rc = sqlite3_step(vm_.Get());
  // The first step is already done, so the query must be told whether it stands on a row. An empty
  // result still knows its columns. The final false keeps the ownership here.
  if (rc == SQLITE_DONE) return CppSQLite3Query(db_, vm_.Get(), true, false);
  if (rc == SQLITE_ROW) return CppSQLite3Query(db_, vm_.Get(), false, false);
  const int code = sqlite3_reset(vm_.Get());
  throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
}

void CppSQLite3Statement::bind(int param, const char* value) {
  checkVM();
  // With -1 SQLite measures the text itself, up to the first zero byte. A null pointer binds SQL
  // NULL.
  const int rc = sqlite3_bind_text(vm_.Get(), param, value, -1, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding string param");
}

void CppSQLite3Statement::bind(int param, int value) {
  checkVM();
  const int rc = sqlite3_bind_int(vm_.Get(), param, value);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding int param");
}

void CppSQLite3Statement::bind(int param, double value) {
  checkVM();
  const int rc = sqlite3_bind_double(vm_.Get(), param, value);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding double param");
}

void CppSQLite3Statement::bind(int param, const unsigned char* blob, int length) {
  checkVM();
  // The length is given, so zero bytes inside the blob are kept; a null pointer binds SQL NULL.
  const int rc = sqlite3_bind_blob(vm_.Get(), param, blob, length, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding blob param");
}

void CppSQLite3Statement::bindNull(int param) {
  checkVM();
  const int rc = sqlite3_bind_null(vm_.Get(), param);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding NULL param");
}

void CppSQLite3Statement::reset() {
  // Without a statement there is nothing to reset, and no exception.
  if (!vm_) return;
  const int rc = sqlite3_reset(vm_.Get());
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
}

void CppSQLite3Statement::finalize() {
  if (!vm_) return;
  // Release empties vm_ before the result is looked at: even after a failure the handle is gone, a
  // further finalize does nothing and a further run throws in checkVM.
  const int rc = sqlite3_finalize(vm_.Release());
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
}

void CppSQLite3Statement::checkDB() {
  if (!db_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kDatabaseNotOpen);
}

void CppSQLite3Statement::checkVM() {
  if (!vm_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kNullVirtualMachine);
}

}  // namespace storage

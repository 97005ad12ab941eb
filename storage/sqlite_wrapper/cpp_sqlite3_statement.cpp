#include "storage/sqlite_wrapper/cpp_sqlite3_statement.h"

#include "storage/sqlite_wrapper/cpp_sqlite3_exception.h"
#include "storage/sqlite_wrapper/wrapper_errors.h"

namespace storage {

CppSQLite3Statement::CppSQLite3Statement() : db_(nullptr), vm_(nullptr) {}

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, sqlite3_stmt* vm) : db_(db), vm_(vm) {}

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : db_(other.db_), vm_(other.vm_) {
  other.vm_ = nullptr;
}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept {
  if (this != &other) {
    try {
      finalize();
    } catch (...) {
    }
    db_ = other.db_;
    vm_ = other.vm_;
    other.vm_ = nullptr;
  }
  return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() {
  try {
    finalize();
  } catch (...) {
  }
}

int CppSQLite3Statement::execDML() {
  checkDB();
  checkVM();
  const int rc = sqlite3_step(vm_);
  if (rc != SQLITE_DONE) {
    // The failure's own code comes from the reset, which also readies the next run.
    const int code = sqlite3_reset(vm_);
    throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
  }
  const int changes = sqlite3_changes(db_);
  const int reset = sqlite3_reset(vm_);
  if (reset != SQLITE_OK) throw CppSQLite3Exception(reset, sqlite3_errmsg(db_));
  return changes;
}

CppSQLite3Query CppSQLite3Statement::execQuery() {
  checkDB();
  checkVM();
  const int rc = sqlite3_step(vm_);
  if (rc == SQLITE_DONE) return CppSQLite3Query(db_, vm_, true, false);
  if (rc == SQLITE_ROW) return CppSQLite3Query(db_, vm_, false, false);
  const int code = sqlite3_reset(vm_);
  throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
}

void CppSQLite3Statement::bind(int param, const char* value) {
  checkVM();
  const int rc = sqlite3_bind_text(vm_, param, value, -1, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding string param");
}

void CppSQLite3Statement::bind(int param, int value) {
  checkVM();
  const int rc = sqlite3_bind_int(vm_, param, value);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding int param");
}

void CppSQLite3Statement::bind(int param, double value) {
  checkVM();
  const int rc = sqlite3_bind_double(vm_, param, value);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding double param");
}

void CppSQLite3Statement::bind(int param, const unsigned char* blob, int length) {
  checkVM();
  const int rc = sqlite3_bind_blob(vm_, param, blob, length, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding blob param");
}

void CppSQLite3Statement::bindNull(int param) {
  checkVM();
  const int rc = sqlite3_bind_null(vm_, param);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding NULL param");
}

void CppSQLite3Statement::reset() {
  if (!vm_) return;
  const int rc = sqlite3_reset(vm_);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
}

void CppSQLite3Statement::finalize() {
  if (!vm_) return;
  sqlite3_stmt* vm = vm_;
  vm_ = nullptr;
  const int rc = sqlite3_finalize(vm);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
}

void CppSQLite3Statement::checkDB() {
  if (!db_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kDatabaseNotOpen);
}

void CppSQLite3Statement::checkVM() {
  if (!vm_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kNullVirtualMachine);
}

}  // namespace storage

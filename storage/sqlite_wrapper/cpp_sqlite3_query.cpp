/*
 * Reads the rows of a statement that has already been stepped once, so the first row is there to
 * read before any call of nextRow. Access by name resolves the name to an index and then reads as
 * access by index does. vm_ is the pointer that the reads use, while owned_ decides whether the
 * query finalizes the statement. After a finalize of an owned statement or a failed step vm_ is
 * null, and checkVM turns later reads into exceptions.
 */
#include "storage/sqlite_wrapper/cpp_sqlite3_query.h"

#include <cstring>
#include <utility>

#include "storage/sqlite_wrapper/cpp_sqlite3_exception.h"
#include "storage/sqlite_wrapper/wrapper_errors.h"

namespace storage {

CppSQLite3Query::CppSQLite3Query() : db_(nullptr), vm_(nullptr), eof_(true), columns_(0) {}

// A statement handed over is owned from the first moment: it does not outlive a query that
// never came to be.
CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* vm, bool eof, bool ownVM)
    : db_(db), vm_(vm), owned_(ownVM ? vm : nullptr), eof_(eof), columns_(0) {
  // Counted once; checkIndex and fieldIndex use this number as their upper bound from here on.
  columns_ = sqlite3_column_count(vm);
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : db_(other.db_),
      vm_(other.vm_),
      owned_(std::move(other.owned_)),
      eof_(other.eof_),
      columns_(other.columns_) {
  // Moving owned_ does not touch the raw pointer. Left set, it would let the moved-from query pass
  // checkVM and read a statement that now belongs to another.
  other.vm_ = nullptr;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
  // A self-move would otherwise end with vm_ cleared by the last assignment below.
  if (this != &other) {
    db_ = other.db_;
    vm_ = other.vm_;
    owned_ = std::move(other.owned_);
    eof_ = other.eof_;
    columns_ = other.columns_;
    other.vm_ = nullptr;
  }
  return *this;
}

CppSQLite3Query::~CppSQLite3Query() = default;

int CppSQLite3Query::numFields() {
  checkVM();
  return columns_;
}

int CppSQLite3Query::fieldIndex(const char* field) {
  checkVM();
  // A null name takes the same way out as an unknown one: the exception at the end.
  if (field) {
    for (int col = 0; col < columns_; ++col) {
      const char* name = sqlite3_column_name(vm_, col);
      // SQLite gives a null name when it runs out of memory, and strcmp must not receive it.
      if (name && std::strcmp(name, field) == 0) return col;
    }
  }
  throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kInvalidFieldName);
}

const char* CppSQLite3Query::fieldName(int col) {
  checkVM();
  checkIndex(col);
  return sqlite3_column_name(vm_, col);
}

const char* CppSQLite3Query::fieldDeclType(int col) {
  checkVM();
  checkIndex(col);
  return sqlite3_column_decltype(vm_, col);
}

int CppSQLite3Query::fieldDataType(int col) {
  checkVM();
  checkIndex(col);
  return sqlite3_column_type(vm_, col);
}

const char* CppSQLite3Query::fieldValue(int field) {
  checkVM();
  checkIndex(field);
  return reinterpret_cast<const char*>(sqlite3_column_text(vm_, field));
}

const char* CppSQLite3Query::fieldValue(const char* field) {
  const int index = fieldIndex(field);
  // fieldIndex has already checked the statement, and the index it returns lies within the
  // columns.
  return reinterpret_cast<const char*>(sqlite3_column_text(vm_, index));
}

int CppSQLite3Query::getIntField(int field, int nullValue) {
  // fieldDataType also checks the statement and the index. The type must be asked before the value
  // is read: SQLite converts NULL to 0, which could not be told from a stored 0, and leaves the
  // type undefined after a conversion.
  if (fieldDataType(field) == SQLITE_NULL) return nullValue;
  return sqlite3_column_int(vm_, field);
}

int CppSQLite3Query::getIntField(const char* field, int nullValue) {
  return getIntField(fieldIndex(field), nullValue);
}

double CppSQLite3Query::getFloatField(int field, double nullValue) {
  if (fieldDataType(field) == SQLITE_NULL) return nullValue;
  return sqlite3_column_double(vm_, field);
}

double CppSQLite3Query::getFloatField(const char* field, double nullValue) {
  return getFloatField(fieldIndex(field), nullValue);
}

const char* CppSQLite3Query::getStringField(int field, const char* nullValue) {
  if (fieldDataType(field) == SQLITE_NULL) return nullValue;
  return reinterpret_cast<const char*>(sqlite3_column_text(vm_, field));
}

const char* CppSQLite3Query::getStringField(const char* field, const char* nullValue) {
  return getStringField(fieldIndex(field), nullValue);
}

const unsigned char* CppSQLite3Query::getBlobField(int field, int& length) {
  checkVM();
  checkIndex(field);
  length = sqlite3_column_bytes(vm_, field);
  // An SQL NULL and a blob of no bytes both give a null pointer with length 0; fieldIsNull tells
  // them apart.
  return static_cast<const unsigned char*>(sqlite3_column_blob(vm_, field));
}

const unsigned char* CppSQLite3Query::getBlobField(const char* field, int& length) {
  return getBlobField(fieldIndex(field), length);
}

bool CppSQLite3Query::fieldIsNull(int field) { return fieldDataType(field) == SQLITE_NULL; }

bool CppSQLite3Query::fieldIsNull(const char* field) {
  return fieldDataType(fieldIndex(field)) == SQLITE_NULL;
}

bool CppSQLite3Query::eof() {
  // A query without a statement throws here, even where eof_ is true, as it is after default
  // construction.
  checkVM();
  return eof_;
}

void CppSQLite3Query::nextRow() {
  checkVM();
  const int rc = sqlite3_step(vm_);
  if (rc == SQLITE_DONE) {
    eof_ = true;
    return;
  }
  if (rc == SQLITE_ROW) return;
  // The failure's own code comes from finalize (or reset), not from the step.
  sqlite3_stmt* vm = vm_;
  // Cleared before the throw, so that a caller who catches the exception cannot go on reading this
  // statement.
  vm_ = nullptr;
  const int code = owned_ ? sqlite3_finalize(owned_.Release()) : sqlite3_reset(vm);
  // A borrowed statement stays with its owner, reset for its next run.
  throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
}

void CppSQLite3Query::finalize() {
  // A borrowed statement is left alone and stays readable; a second call on an owned one does
  // nothing.
  if (!vm_ || !owned_) return;
  vm_ = nullptr;
  // Release takes the handle from its owner, so the destructor does not finalize it again, and the
  // result code can be reported here.
  const int rc = sqlite3_finalize(owned_.Release());
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
}

void CppSQLite3Query::checkVM() {
  if (!vm_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kNullVirtualMachine);
}

void CppSQLite3Query::checkIndex(int field) {
  // With 3 columns the indexes 0 to 2 pass; with none, no index does.
  if (field < 0 || field > columns_ - 1)
    throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kInvalidFieldIndex);
}

}  // namespace storage

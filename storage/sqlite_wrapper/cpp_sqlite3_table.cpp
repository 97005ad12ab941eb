/*
 * Gives access by row and column to a query result held in memory as one flat array of texts.
 * setRow chooses the row, fieldValue finds the text in it, and the typed getters convert that text
 * anew on each call. The array carries no SQL types: a null pointer is the one sign of SQL NULL.
 * After finalize, or on a default-constructed table, access throws in checkResults.
 */
#include "storage/sqlite_wrapper/cpp_sqlite3_table.h"

#include <cstdlib>
#include <cstring>

#include "foundation/base/dcheck.h"
#include "storage/sqlite_wrapper/cpp_sqlite3_exception.h"
#include "storage/sqlite_wrapper/wrapper_errors.h"

namespace storage {

CppSQLite3Table::CppSQLite3Table() : cols_(0), rows_(0), current_row_(0) {}

// Row 0 is current from the start, so the first row can be read without setRow. With rows 0 there
// is no row to read; ask numRows first.
CppSQLite3Table::CppSQLite3Table(char** results, int rows, int cols)
    : cols_(cols), rows_(rows), current_row_(0), results_(results) {}

int CppSQLite3Table::numFields() {
  checkResults();
  return cols_;
}

int CppSQLite3Table::numRows() {
  checkResults();
  return rows_;
}

const char* CppSQLite3Table::fieldName(int col) {
  checkResults();
  checkIndex(col);
  // The names fill the first cols_ entries, so the column number is the array index.
  return results_.Get()[col];
}

const char* CppSQLite3Table::fieldValue(int field) {
  checkResults();
  checkIndex(field);
  return value(field);
}

// indexOf checks the results and returns an index within the columns, so value needs no further
// check.
const char* CppSQLite3Table::fieldValue(const char* field) { return value(indexOf(field)); }

int CppSQLite3Table::getIntField(int field, int nullValue) {
  const char* text = fieldValue(field);
  // atoi reads leading digits and gives 0 for none: "12abc" is 12 and "abc" is 0. nullValue is
  // returned for SQL NULL alone.
  return text ? std::atoi(text) : nullValue;
}

int CppSQLite3Table::getIntField(const char* field, int nullValue) {
  const char* text = fieldValue(field);
  return text ? std::atoi(text) : nullValue;
}

double CppSQLite3Table::getFloatField(int field, double nullValue) {
  const char* text = fieldValue(field);
  return text ? std::atof(text) : nullValue;
}

double CppSQLite3Table::getFloatField(const char* field, double nullValue) {
  const char* text = fieldValue(field);
  return text ? std::atof(text) : nullValue;
}

const char* CppSQLite3Table::getStringField(int field, const char* nullValue) {
  const char* text = fieldValue(field);
  return text ? text : nullValue;
}

const char* CppSQLite3Table::getStringField(const char* field, const char* nullValue) {
  const char* text = fieldValue(field);
  return text ? text : nullValue;
}

bool CppSQLite3Table::fieldIsNull(int field) { return fieldValue(field) == nullptr; }

bool CppSQLite3Table::fieldIsNull(const char* field) { return fieldValue(field) == nullptr; }

void CppSQLite3Table::setRow(int row) {
  checkResults();
  // With 3 rows 0 to 2 pass; an empty result refuses any row. A refused row leaves the current one
  // as it was.
  if (row < 0 || row > rows_ - 1)
    throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kInvalidRowIndex);
  current_row_ = row;
}

void CppSQLite3Table::finalize() {
  if (!results_) return;
  // Release keeps the owner from freeing the array a second time. Texts returned earlier lie in
  // this array and end with it.
  sqlite3_free_table(results_.Release());
}

void CppSQLite3Table::checkResults() {
  if (!results_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kNullResults);
}

void CppSQLite3Table::checkIndex(int field) {
  if (field < 0 || field > cols_ - 1)
    throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kInvalidFieldIndex);
}

int CppSQLite3Table::indexOf(const char* field) {
  checkResults();
  if (field) {
    for (int col = 0; col < cols_; ++col) {
      // Case matters, and of two columns with the same name the first is found.
      if (results_.Get()[col] && std::strcmp(results_.Get()[col], field) == 0) return col;
    }
  }
  throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kInvalidFieldName);
}

// The names take the array's first row; values follow row by row.
const char* CppSQLite3Table::value(int field) {
  // setRow and checkIndex keep the index inside the array: the names, then rows_ rows.
  BAITWARD_DCHECK(current_row_ >= 0 && current_row_ < rows_);
  BAITWARD_DCHECK(field >= 0 && field < cols_);
  // The 1 skips the names. With 3 columns, row 1 and field 2 give (1 + 1) * 3 + 2 = 8, the last
  // entry of the third group.
  return results_.Get()[(current_row_ + 1) * cols_ + field];
}

}  // namespace storage

// The whole result of a query at once (sqlite3_get_table): column names, then the values row
// by row, each a text or null. One row is current.
#pragma once

#include "storage/sqlite_proxy/sqlite_proxy.h"
#include "storage/sqlite_wrapper/scoped_sqlite.h"

namespace storage {

class CppSQLite3Table {
 public:
  CppSQLite3Table();
  // Takes over results (released with sqlite3_free_table).
  CppSQLite3Table(char** results, int rows, int cols);
  CppSQLite3Table(CppSQLite3Table&& other) noexcept = default;
  CppSQLite3Table& operator=(CppSQLite3Table&& other) noexcept = default;
  CppSQLite3Table(const CppSQLite3Table&) = delete;
  CppSQLite3Table& operator=(const CppSQLite3Table&) = delete;
  virtual ~CppSQLite3Table() = default;

  int numFields();
  int numRows();
  const char* fieldName(int col);

  const char* fieldValue(int field);
  const char* fieldValue(const char* field);

  int getIntField(int field, int nullValue = 0);
  int getIntField(const char* field, int nullValue = 0);
  double getFloatField(int field, double nullValue = 0.0);
  double getFloatField(const char* field, double nullValue = 0.0);
  const char* getStringField(int field, const char* nullValue = "");
  const char* getStringField(const char* field, const char* nullValue = "");

  bool fieldIsNull(int field);
  bool fieldIsNull(const char* field);

  void setRow(int row);
  void finalize();

 private:
  void checkResults();
  void checkIndex(int field);
  int indexOf(const char* field);
  const char* value(int field);

  int cols_;
  int rows_;
  int current_row_;
  ScopedTableResults results_;
};

}  // namespace storage

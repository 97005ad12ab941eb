// A forward-only cursor over the rows of one query. The current row is read with the field
// operations; nextRow moves on, and eof tells when no row is left.
#pragma once

#include "storage/sqlite_proxy/sqlite_proxy.h"
#include "storage/sqlite_wrapper/scoped_sqlite.h"

namespace storage {

class CppSQLite3Query {
 public:
  // No statement, at its end, no columns.
  CppSQLite3Query();
  // vm positioned on its first row (eof false) or after its last (eof true). With ownVM the
  // query finalizes the statement; without, the statement belongs to the caller.
  CppSQLite3Query(sqlite3* db, sqlite3_stmt* vm, bool eof, bool ownVM = true);
  CppSQLite3Query(CppSQLite3Query&& other) noexcept;
  // Finalizes the own statement first, ignoring any failure (so does the destructor).
  CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
  CppSQLite3Query(const CppSQLite3Query&) = delete;
  CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
  virtual ~CppSQLite3Query();

  int numFields();
  // The first column with exactly this name (case matters).
  int fieldIndex(const char* field);
  const char* fieldName(int col);
  const char* fieldDeclType(int col);
  int fieldDataType(int col);

  // Null for an SQL NULL.
  const char* fieldValue(int field);
  const char* fieldValue(const char* field);

  int getIntField(int field, int nullValue = 0);
  int getIntField(const char* field, int nullValue = 0);
  double getFloatField(int field, double nullValue = 0.0);
  double getFloatField(const char* field, double nullValue = 0.0);
  const char* getStringField(int field, const char* nullValue = "");
  const char* getStringField(const char* field, const char* nullValue = "");
  // The bytes stay valid until the row changes; length receives their number.
  const unsigned char* getBlobField(int field, int& length);
  const unsigned char* getBlobField(const char* field, int& length);

  bool fieldIsNull(int field);
  bool fieldIsNull(const char* field);

  bool eof();
  void nextRow();
  void finalize();

 private:
  void checkVM();
  void checkIndex(int field);

  sqlite3* db_;
  sqlite3_stmt* vm_;        // the statement read, owned or borrowed; null once finalized
  ScopedStatement owned_;  // holds vm_ when the query owns it
  bool eof_;
  int columns_;
};

}  // namespace storage

// The one failure type of the database wrapper: a SQLite result code (or CPPSQLITE_ERROR for
// what the wrapper detects itself) and a text "NAME[code]: message".
#pragma once

namespace storage {

constexpr int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception {
 public:
  // With releaseMessage set, message was allocated by SQLite (the error output of
  // sqlite3_exec or sqlite3_get_table) and is released here once it has been copied into the
  // error text. message may be null.
  CppSQLite3Exception(int errorCode, const char* message, bool releaseMessage = false);
  CppSQLite3Exception(const CppSQLite3Exception& other);
  CppSQLite3Exception& operator=(const CppSQLite3Exception&) = delete;
  virtual ~CppSQLite3Exception();

  int errorCode() const { return code_; }
  // Null only when SQLite could not allocate the text.
  const char* errorMessage() const { return text_; }

  static const char* errorCodeAsString(int errorCode);

 private:
  int code_;
  char* text_;  // from sqlite3_vmprintf, released with sqlite3_free
};

}  // namespace storage

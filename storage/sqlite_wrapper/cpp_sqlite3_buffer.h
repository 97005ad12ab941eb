// An SQL text formatted with SQLite's printf dialect (%q and %Q quote a text for SQL, %Q
// writes NULL for a null text). The buffer owns the last text it formatted.
#pragma once

namespace storage {

class CppSQLite3Buffer {
 public:
  CppSQLite3Buffer();
  ~CppSQLite3Buffer();
  CppSQLite3Buffer(const CppSQLite3Buffer&) = delete;
  CppSQLite3Buffer& operator=(const CppSQLite3Buffer&) = delete;

  // Releases the previous text, formats the arguments and keeps the result, which is also
  // returned; null when SQLite cannot allocate it.
  const char* format(const char* format, ...);
  operator const char*() const { return text_; }
  void clear();

 private:
  char* text_;
};

}  // namespace storage

/*
 * Text comes from sqlite3_vmprintf and goes back through sqlite3_free, with at most one held at a
 * time.
 */
#include "storage/sqlite_wrapper/cpp_sqlite3_buffer.h"

#include <cstdarg>

#include "storage/sqlite_proxy/sqlite_proxy.h"
#include "storage/sqlite_wrapper/sqlite_text.h"

namespace storage {

CppSQLite3Buffer::CppSQLite3Buffer() : text_(nullptr) {}

CppSQLite3Buffer::~CppSQLite3Buffer() {
  sqlite_text::ReleaseQuietly(text_);
}

const char* CppSQLite3Buffer::format(const char* format, ...) {
  // The previous text is gone before formatting starts, so it must not be among the arguments.
  clear();
  va_list args;
  va_start(args, format);
  try {
    text_ = sqlite3_vmprintf(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return text_;
}

void CppSQLite3Buffer::clear() {
  char* text = text_;
  text_ = nullptr;
  if (text) sqlite3_free(text);
}

}  // namespace storage

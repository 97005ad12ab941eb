/*
 * Formats texts in memory allocated by SQLite; the caller owns what Format returns and frees it
 * with sqlite3_free or ReleaseQuietly.
 */
#include "storage/sqlite_wrapper/sqlite_text.h"

#include <cstdarg>

#include "storage/sqlite_proxy/sqlite_proxy.h"

namespace storage {

namespace sqlite_text {

char* Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = nullptr;
  try {
    text = sqlite3_vmprintf(format, args);
  } catch (...) {
    // va_end has to run on the throwing path too.
    va_end(args);
    throw;
  }
  va_end(args);
  return text;
}

void ReleaseQuietly(void* text) noexcept {
  if (!text) return;
  try {
    sqlite3_free(text);
  } catch (...) {
  }
}

}  // namespace sqlite_text

}  // namespace storage

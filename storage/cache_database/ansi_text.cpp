/*
 * Converts text in the system's ANSI code page to UTF-8 by way of UTF-16, asking Windows for the
 * size before each conversion.
 */
#include "storage/cache_database/ansi_text.h"

#include <climits>
#include <cstring>
#include <vector>

#include "foundation/base/platform.h"

namespace storage {

namespace {

bool Widen(const char* text, int length, std::vector<wchar_t>* wide) {
  wide->clear();
  // Handled apart because MultiByteToWideChar treats a length of 0 as an error.
  if (length == 0) return true;
  const int units = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
  if (units <= 0) return false;
  wide->resize(static_cast<size_t>(units));
  return MultiByteToWideChar(CP_ACP, 0, text, length, wide->data(), units) == units;
}

int MeasureAnsi(const char* text) {
  const size_t length = std::strlen(text);
  // The Windows calls take an int length, so a longer text is measured as INT_MAX instead of
  // wrapping to a negative number.
  return length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

}  // namespace

bool AnsiToUtf8(const char* text, std::string* out) {
  out->clear();
  if (!text) return false;
  std::vector<wchar_t> wide;
  if (!Widen(text, MeasureAnsi(text), &wide)) return false;
  // Empty text is a success with empty output, unlike null, which fails.
  if (wide.empty()) return true;
  const int units = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  out->resize(static_cast<size_t>(bytes));
  return WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, &(*out)[0], bytes, nullptr, nullptr) ==
         bytes;
}

}  // namespace storage

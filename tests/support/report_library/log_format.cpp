/*
 * Turns what callers pass to the library into short, comparable log text, and holds the text copy
 * and checksum that this needs. CopyText bounds how much of a raw pointer is read, and Quote
 * builds on it, so a pointer and a string come out in the same form. PngArgument builds on Crc32
 * to stand for image bytes without printing them. The functions share no state.
 */
#include "tests/support/report_library/log_format.h"

#include <zlib.h>

#include <cstdio>
#include <cwchar>

#include "foundation/base/platform.h"

namespace quorvane_stand_in {

std::wstring CopyText(const wchar_t* text, bool* cut) {
  if (cut) *cut = false;
  if (text == nullptr) return std::wstring();
  // Looking one unit past the limit tells a text of exactly kMaxTextUnits, returned whole, from a
  // longer one, which is cut and flagged.
  const size_t length = wcsnlen(text, kMaxTextUnits + 1);
  if (length > kMaxTextUnits) {
    if (cut) *cut = true;
    return std::wstring(text, kMaxTextUnits);
  }
  return std::wstring(text, length);
}

std::string Quote(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    switch (c) {
      case L'\r': out += "\\r"; break;
      case L'\n': out += "\\n"; break;
      case L'\t': out += "\\t"; break;
      case L'"': out += "\\\""; break;
      case L'\\': out += "\\\\"; break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += static_cast<char>(c);
        } else {
          char escape[8];
          std::snprintf(escape, sizeof(escape), "\\u%04X", static_cast<unsigned>(c) & 0xFFFFu);
          out += escape;
        }
    }
  }
  return out + "\"";
}

std::string Quote(const wchar_t* text) {
  // The bare word null has no quotes, so a null pointer stays distinct from an empty text, which
  // logs as "".
  if (text == nullptr) return "null";
  return Quote(CopyText(text));
}

uint32_t Crc32(const void* data, uint32_t size) {
  if (data == nullptr || size == 0) return 0;
  return static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

std::string PngArgument(const void* data, uint32_t size) {
  char text[48];
  if (data == nullptr) {
    std::snprintf(text, sizeof(text), "png(null,%u)", static_cast<unsigned>(size));
  } else {
    std::snprintf(text, sizeof(text), "png(%u,%08x)", static_cast<unsigned>(size),
                  static_cast<unsigned>(Crc32(data, size)));
  }
  return text;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  // The first call only measures. The length is passed explicitly, so no terminator is counted in
  // n, and a failed conversion (0) gives an empty string.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                        nullptr, nullptr);
  }
  return out;
}

}  // namespace quorvane_stand_in

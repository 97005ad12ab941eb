/*
 * Joins path and parameters into a URL whose values are pure ASCII. Build overwrites the output,
 * then runs each value through EncodeQueryValue, which turns UTF-16 units into code points and
 * these into escaped UTF-8 bytes. Path and names are appended unescaped, so they must already be
 * fit for a URL.
 */
#include "engine/popularity/query_string.h"

#include <cstdint>

namespace engine {

namespace {

bool IsUnreserved(uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~' || c == ':';
}

// Bits above the low eight are dropped; 0x3D gives "%3D".
void AppendEscapedByte(std::wstring* out, uint32_t byte) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  out->push_back(L'%');
  out->push_back(kHex[(byte >> 4) & 0xF]);
  out->push_back(kHex[byte & 0xF]);
}

}  // namespace

std::wstring EncodeQueryValue(const std::wstring& value) {
  std::wstring out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    uint32_t c = static_cast<uint16_t>(value[i]);
    if (IsUnreserved(c)) {
      out.push_back(static_cast<wchar_t>(c));
      continue;
    }
    // A surrogate pair is one code point; a lone surrogate becomes U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < value.size()) {
      const uint32_t low = static_cast<uint16_t>(value[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The units D83D DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i skips
        // the low half, which would otherwise be encoded again as U+FFFD.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
      AppendEscapedByte(&out, c);
    } else if (c < 0x800) {
      // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, so "%C3%A9"; the longer forms split off six bits
      // per trailing byte in the same way.
      AppendEscapedByte(&out, 0xC0 | (c >> 6));
      AppendEscapedByte(&out, 0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      AppendEscapedByte(&out, 0xE0 | (c >> 12));
      AppendEscapedByte(&out, 0x80 | ((c >> 6) & 0x3F));
      AppendEscapedByte(&out, 0x80 | (c & 0x3F));
    } else {
      AppendEscapedByte(&out, 0xF0 | (c >> 18));
      AppendEscapedByte(&out, 0x80 | ((c >> 12) & 0x3F));
      AppendEscapedByte(&out, 0x80 | ((c >> 6) & 0x3F));
      AppendEscapedByte(&out, 0x80 | (c & 0x3F));
    }
  }
  return out;
}

void QueryString::Build(std::wstring* url, const std::wstring& path,
                        const QueryParameterList& parameters) const {
  *url = path;
  if (!parameters.empty()) url->push_back(L'?');
  bool first = true;
  for (const auto& parameter : parameters) {
    if (!first) url->push_back(L'&');
    first = false;
    url->append(parameter->GetName());
    url->push_back(L'=');
    url->append(EncodeQueryValue(parameter->GetValue()));
  }
}

}  // namespace engine

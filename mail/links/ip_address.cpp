#include "mail/links/ip_address.h"

#include <string_view>

#include "foundation/base/ascii_char.h"

namespace mail {

namespace {

bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsOctalDigit(wchar_t c) { return c >= L'0' && c <= L'7'; }

using base::HexDigitValue;

// Splits "a.b.c.d" into exactly four parts; false for any other number of parts.
bool SplitFour(std::wstring_view text, std::wstring_view parts[4]) {
  size_t n = 0;
  size_t begin = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == L'.') {
      if (n == 4) return false;
      parts[n++] = text.substr(begin, i - begin);
      begin = i + 1;
    }
  }
  return n == 4;
}

// One to three decimal digits, at most 255. With strict, a part may not begin with "0"
// unless it is exactly "0".
bool DecimalPart(std::wstring_view part, bool strict, uint32_t* value) {
  if (part.empty() || part.size() > 3) return false;
  if (strict && part.size() > 1 && part[0] == L'0') return false;
  uint32_t v = 0;
  for (wchar_t c : part) {
    if (!IsDecimalDigit(c)) return false;
    v = v * 10 + static_cast<uint32_t>(c - L'0');
  }
  if (v > 255) return false;
  *value = v;
  return true;
}

using Bytes = uint32_t[4];

bool DottedDecimal(std::wstring_view host, bool strict, Bytes bytes) {
  std::wstring_view parts[4];
  if (!SplitFour(host, parts)) return false;
  for (int i = 0; i < 4; ++i) {
    if (!DecimalPart(parts[i], strict, &bytes[i])) return false;
  }
  return true;
}

void SplitWord(uint32_t word, Bytes bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = (word >> (24 - 8 * i)) & 0xFF;
}

bool DecimalNumber(std::wstring_view host, Bytes bytes) {
  if (host.empty() || host[0] < L'1' || host[0] > L'9') return false;
  // Only the low 32 bits count; unsigned arithmetic wraps, so any length is harmless.
  uint32_t word = 0;
  for (wchar_t c : host) {
    if (!IsDecimalDigit(c)) return false;
    word = word * 10u + static_cast<uint32_t>(c - L'0');
  }
  SplitWord(word, bytes);
  return true;
}

// "0ddd.0ddd.0ddd.0ddd", each part a zero and three octal digits.
bool DottedOctal(std::wstring_view host, Bytes bytes) {
  if (host.size() != 19) return false;
  for (int i = 0; i < 4; ++i) {
    std::wstring_view part = host.substr(static_cast<size_t>(i) * 5, 4);
    if (i < 3 && host[static_cast<size_t>(i) * 5 + 4] != L'.') return false;
    if (part[0] != L'0') return false;
    uint32_t v = 0;
    for (size_t k = 1; k < 4; ++k) {
      if (!IsOctalDigit(part[k])) return false;
      v = v * 8 + static_cast<uint32_t>(part[k] - L'0');
    }
    if (v > 255) return false;
    bytes[i] = v;
  }
  return true;
}

// "0xhh.0xhh.0xhh.0xhh" or "0xhhhhhhhh"; the "x" in lower case, digits in either case.
bool Hexadecimal(std::wstring_view host, Bytes bytes) {
  if (host.size() == 19) {
    for (int i = 0; i < 4; ++i) {
      size_t at = static_cast<size_t>(i) * 5;
      if (i < 3 && host[at + 4] != L'.') return false;
      if (host[at] != L'0' || host[at + 1] != L'x') return false;
      int high = HexDigitValue(host[at + 2]);
      int low = HexDigitValue(host[at + 3]);
      if (high < 0 || low < 0) return false;
      bytes[i] = static_cast<uint32_t>(high * 16 + low);
    }
    return true;
  }
  if (host.size() == 10) {
    if (host[0] != L'0' || host[1] != L'x') return false;
    uint32_t word = 0;
    for (size_t k = 2; k < 10; ++k) {
      int v = HexDigitValue(host[k]);
      if (v < 0) return false;
      word = (word << 4) | static_cast<uint32_t>(v);
    }
    SplitWord(word, bytes);
    return true;
  }
  return false;
}

int32_t ClassifyInto(std::wstring_view host, Bytes bytes) {
  if (DottedDecimal(host, true, bytes)) return IpAddress::kDottedDecimal;
  if (DecimalNumber(host, bytes)) return IpAddress::kDecimalNumber;
  if (DottedOctal(host, bytes)) return IpAddress::kDottedOctal;
  if (Hexadecimal(host, bytes)) return IpAddress::kHexadecimal;
  return IpAddress::kNoAddress;
}

}  // namespace

IpAddress::IpAddress(const wchar_t* host) {
  if (!host) {
    form_ = kNoAddress;
    return;
  }
  Bytes bytes = {0, 0, 0, 0};
  form_ = ClassifyInto(host, bytes);
  if (form_ == kDottedDecimal) {
    text_ = host;
  } else if (form_ != kNoAddress) {
    for (int i = 0; i < 4; ++i) {
      if (i) text_.push_back(L'.');
      text_ += std::to_wstring(bytes[i]);
    }
  }
}

int32_t IpAddress::Classify(const wchar_t* host) {
  if (!host) return kNoAddress;
  Bytes bytes;
  return ClassifyInto(host, bytes);
}

bool IsDottedQuad(const wchar_t* text) {
  if (!text) return false;
  Bytes bytes;
  return DottedDecimal(text, false, bytes);
}

}  // namespace mail

#include "mail/links/ip_address.h"

#include "foundation/base/ascii_char.h"

namespace mail {

namespace {

using base::IsAsciiDigit;
bool IsOctalDigit(wchar_t c) { return c >= L'0' && c <= L'7'; }

using base::HexDigitValue;

bool IsHexPrefix(std::wstring_view part) {
  return part.size() >= 2 && part[0] == L'0' && (part[1] == L'x' || part[1] == L'X');
}

// Values above this are too large for any part; reading saturates here, so a part of any
// length costs one pass and cannot overflow.
constexpr uint64_t kTooLarge = uint64_t(1) << 33;

// One part as a browser reads it: decimal, octal behind "0", hexadecimal behind "0x"/"0X"
// (a bare "0x" is 0). False for an empty part or a digit outside its base.
bool ReadNumber(std::wstring_view part, uint64_t* value) {
  if (part.empty()) return false;
  unsigned base = 10;
  if (IsHexPrefix(part)) {
    base = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == L'0') {
    base = 8;
    part.remove_prefix(1);
  }
  uint64_t v = 0;
  for (wchar_t c : part) {
    int d = HexDigitValue(c);
    if (d < 0 || static_cast<unsigned>(d) >= base) return false;
    v = v * base + static_cast<unsigned>(d);
    if (v > kTooLarge) v = kTooLarge;
  }
  *value = v;
  return true;
}

// The host without its one trailing full stop (when it has more parts than that).
std::wstring_view WithoutTrailingStop(std::wstring_view host) {
  if (host.size() > 1 && host.back() == L'.') host.remove_suffix(1);
  return host;
}

// Splits into at most four parts; false for more.
bool SplitParts(std::wstring_view text, std::wstring_view parts[4], size_t* count) {
  size_t n = 0;
  size_t begin = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == L'.') {
      if (n == 4) return false;
      parts[n++] = text.substr(begin, i - begin);
      begin = i + 1;
    }
  }
  *count = n;
  return true;
}

// The address of a host that ends in a number; false when it is none.
bool ParseAddress(std::wstring_view host, uint32_t* address) {
  std::wstring_view parts[4];
  size_t n = 0;
  if (!SplitParts(WithoutTrailingStop(host), parts, &n)) return false;
  uint64_t values[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    if (!ReadNumber(parts[i], &values[i])) return false;
    if (i + 1 < n && values[i] > 255) return false;
  }
  // The last part fills the bytes the others leave: below 256^(5-n).
  const uint64_t limit = uint64_t(1) << (8 * (5 - n));
  if (values[n - 1] >= limit) return false;
  uint64_t word = values[n - 1];
  for (size_t i = 0; i + 1 < n; ++i) word += values[i] << (8 * (3 - i));
  *address = static_cast<uint32_t>(word);
  return true;
}

// The written forms, each exactly as it was always recognised (the "x" in either case).
bool IsStrictDottedDecimal(std::wstring_view host) {
  std::wstring_view parts[4];
  size_t n = 0;
  if (!SplitParts(host, parts, &n) || n != 4) return false;
  for (std::wstring_view part : parts) {
    if (part.empty() || part.size() > 3) return false;
    if (part.size() > 1 && part[0] == L'0') return false;
    for (wchar_t c : part) {
      if (!IsAsciiDigit(c)) return false;
    }
  }
  return true;  // the values were checked by the parser
}

bool IsDecimalNumber(std::wstring_view host) {
  if (host.empty() || host[0] < L'1' || host[0] > L'9') return false;
  for (wchar_t c : host) {
    if (!IsAsciiDigit(c)) return false;
  }
  return true;
}

bool IsDottedOctal(std::wstring_view host) {
  if (host.size() != 19) return false;
  for (size_t i = 0; i < 4; ++i) {
    const size_t at = i * 5;
    if (i < 3 && host[at + 4] != L'.') return false;
    if (host[at] != L'0') return false;
    for (size_t k = 1; k < 4; ++k) {
      if (!IsOctalDigit(host[at + k])) return false;
    }
  }
  return true;
}

bool IsHexadecimal(std::wstring_view host) {
  if (host.size() == 19) {
    for (size_t i = 0; i < 4; ++i) {
      const size_t at = i * 5;
      if (i < 3 && host[at + 4] != L'.') return false;
      if (!IsHexPrefix(host.substr(at, 2))) return false;
      if (HexDigitValue(host[at + 2]) < 0 || HexDigitValue(host[at + 3]) < 0) return false;
    }
    return true;
  }
  if (host.size() == 10 && IsHexPrefix(host)) {
    for (size_t k = 2; k < 10; ++k) {
      if (HexDigitValue(host[k]) < 0) return false;
    }
    return true;
  }
  return false;
}

int32_t ClassifyInto(std::wstring_view host, uint32_t* address) {
  if (!EndsInNumber(host) || !ParseAddress(host, address)) return IpAddress::kNoAddress;
  const std::wstring_view written = WithoutTrailingStop(host);
  if (IsStrictDottedDecimal(written)) return IpAddress::kDottedDecimal;
  if (IsDecimalNumber(written)) return IpAddress::kDecimalNumber;
  if (IsDottedOctal(written)) return IpAddress::kDottedOctal;
  if (IsHexadecimal(written)) return IpAddress::kHexadecimal;
  return IpAddress::kOtherForm;
}

}  // namespace

bool EndsInNumber(std::wstring_view host) {
  if (host.empty()) return false;
  size_t end = host.size();
  if (host.back() == L'.') {
    if (host.size() == 1) return false;
    --end;
  }
  size_t begin = end;
  while (begin > 0 && host[begin - 1] != L'.') --begin;
  const std::wstring_view last = host.substr(begin, end - begin);
  if (last.empty()) return false;
  bool digits = true;
  for (wchar_t c : last) {
    if (!IsAsciiDigit(c)) digits = false;
  }
  if (digits) return true;
  uint64_t ignored;
  return ReadNumber(last, &ignored);
}

IpAddress::IpAddress(const wchar_t* host)
    : IpAddress(host ? std::wstring_view(host) : std::wstring_view()) {}

IpAddress::IpAddress(std::wstring_view host) {
  uint32_t address = 0;
  form_ = ClassifyInto(host, &address);
  if (form_ == kNoAddress) return;
  for (int i = 0; i < 4; ++i) {
    if (i) text_.push_back(L'.');
    text_ += std::to_wstring((address >> (24 - 8 * i)) & 0xFF);
  }
}

int32_t IpAddress::Classify(const wchar_t* host) {
  if (!host) return kNoAddress;
  uint32_t address;
  return ClassifyInto(host, &address);
}

bool IsDottedQuad(const wchar_t* text) {
  if (!text) return false;
  std::wstring_view parts[4];
  size_t n = 0;
  if (!SplitParts(text, parts, &n) || n != 4) return false;
  for (std::wstring_view part : parts) {
    if (part.empty() || part.size() > 3) return false;
    unsigned v = 0;
    for (wchar_t c : part) {
      if (!IsAsciiDigit(c)) return false;
      v = v * 10 + static_cast<unsigned>(c - L'0');
    }
    if (v > 255) return false;
  }
  return true;
}

}  // namespace mail

// IPv4 addresses as browsers read a host: one to four parts, each decimal, octal behind "0"
// or hexadecimal behind "0x"/"0X", the last part filling the remaining bytes. Each address
// gets its canonical dotted-decimal text and the written form it was found in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mail {

class IpAddress {
 public:
  enum Form : int32_t {
    kNotClassified = -2,
    kNoAddress = -1,
    kDottedDecimal = 0,  // four decimal parts, no leading zero but in "0" itself
    kDottedOctal = 1,    // "0ddd.0ddd.0ddd.0ddd"
    kDecimalNumber = 2,  // one decimal number below 2^32
    kHexadecimal = 3,    // "0xhh.0xhh.0xhh.0xhh" or "0xhhhhhhhh", "x" in either case
    kOtherForm = 4,      // any other text a browser reads as an address ("010.1.1.1")
  };

  // The host as found; one trailing full stop is allowed.
  explicit IpAddress(const wchar_t* host);
  explicit IpAddress(std::wstring_view host);

  // The address as four decimal numbers joined by full stops; null when the host is none.
  const wchar_t* GetText() const { return form_ >= 0 ? text_.c_str() : nullptr; }
  int32_t GetForm() const { return form_; }

  // The form alone, without building the text.
  static int32_t Classify(const wchar_t* host);

 private:
  std::wstring text_;
  int32_t form_ = kNotClassified;
};

// Whether a browser takes the host for an address: its last part (behind one trailing full
// stop) is a number. Such a host that is no address is refused as a whole.
bool EndsInNumber(std::wstring_view host);

// Four decimal parts of one to three digits, each at most 255; leading zeros allowed.
bool IsDottedQuad(const wchar_t* text);

}  // namespace mail

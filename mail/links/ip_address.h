// IPv4 addresses as mail links write them: dotted decimal, one decimal number, dotted octal,
// and hexadecimal (dotted or one number), each with its canonical dotted-decimal text.
#pragma once

#include <cstdint>
#include <string>

namespace mail {

class IpAddress {
 public:
  enum Form : int32_t {
    kNotClassified = -2,
    kNoAddress = -1,
    kDottedDecimal = 0,
    kDottedOctal = 1,
    kDecimalNumber = 2,
    kHexadecimal = 3,
  };

  explicit IpAddress(const wchar_t* host);

  // The address as four decimal numbers joined by full stops; null when the host is none.
  const wchar_t* GetText() const { return form_ >= 0 ? text_.c_str() : nullptr; }
  int32_t GetForm() const { return form_; }

  // The form alone, without building the text.
  static int32_t Classify(const wchar_t* host);

 private:
  std::wstring text_;
  int32_t form_ = kNotClassified;
};

// Four decimal parts of one to three digits, each at most 255; leading zeros allowed.
bool IsDottedQuad(const wchar_t* text);

}  // namespace mail

#pragma once

#include <cstdint>

#include "foundation/base/exception.h"

namespace base {
namespace win32 {

class Error : public core::Exception {
 public:
  Error();  // the calling thread's last Win32 error
  explicit Error(uint32_t code);
  Error(const Error&) = default;
  Error& operator=(const Error&) = default;
  ~Error() override;

  uint32_t GetCode() const { return code_; }

  // The system's text for the code (FormatMessageW). size 0 asks for the size needed,
  // terminator included; a buffer of at least 2 units gets at most size - 1 units.
  uint32_t GetMessage(wchar_t* buffer, uint32_t size) const override;

 private:
  uint32_t code_;
};

}  // namespace win32
}  // namespace base

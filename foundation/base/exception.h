// The base library's exception types, thrown by value. base::core::Exception is the root,
// thrown for malformed data and failed drawing; base::win32::Error carries the Win32 error
// code of a failed system call and yields the system's text for it.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"

namespace base {
namespace core {

class Exception {
 public:
  Exception() = default;
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  virtual ~Exception();

  // Writes the message into buffer (size units, terminator included); returns the units
  // written without the terminator, or with size 0 the units needed with the terminator.
  virtual uint32_t GetMessage(wchar_t* buffer, uint32_t size) const;
};

}  // namespace core
}  // namespace base

/*
 * Captures a Win32 error code at construction and turns it into system text on request.
 */
#include "foundation/base/win32_error.h"

#include <cstring>

#include "foundation/base/scoped_handle.h"

namespace base {
namespace win32 {
// Construct this before another API call can replace the thread's last error.
Error::Error() : code_(GetLastError()) {}
Error::Error(uint32_t code) : code_(code) {}
Error::~Error() = default;

uint32_t Error::GetMessage(wchar_t* buffer, uint32_t size) const {
  // The system allocates the message with LocalAlloc; it is freed on every path.
  ScopedLocalMemory system;
  // IGNORE_INSERTS leaves placeholders such as %1 in the text, as no arguments are passed for
  // them.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
      nullptr, code_, 0, reinterpret_cast<wchar_t*>(system.Receive()), 0, nullptr);
  if (n == 0 || !system) {
    if (buffer && size >= 2) buffer[0] = 0;
    return 0;
  }
  if (size == 0) return n + 1;
  if (!buffer || size < 2) return 0;
  // One unit is kept for the terminator: 20 units into size 8 copies 7.
  const uint32_t count = n < size - 1 ? n : size - 1;
  std::memcpy(buffer, system.Get(), count * sizeof(wchar_t));
  buffer[count] = 0;
  return count;
}

}  // namespace win32
}  // namespace base

/*
 * The root exception carries no text: its GetMessage yields an empty string and 0.
 */
#include "foundation/base/exception.h"

namespace base {
namespace core {

Exception::~Exception() = default;

uint32_t Exception::GetMessage(wchar_t* buffer, uint32_t size) const {
  if (buffer && size != 0) buffer[0] = 0;
  return 0;
}

}  // namespace core
}  // namespace base

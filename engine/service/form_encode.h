// Form encoding of one value for an application/x-www-form-urlencoded body, as the web
// service decodes it: a blank becomes "+", ASCII letters and digits stay, every other byte
// (punctuation, control bytes, NUL and every byte of 128 or more) becomes "%" and two
// lowercase hexadecimal digits. Pure function, any thread.
#pragma once

#include <cstdint>

namespace engine {

// A new terminated array (freed by the caller with delete[]) holding prefix (may be NULL)
// and the encoded *length bytes of value; *length becomes the result's length without the
// terminator. NULL, *length untouched, for a NULL value or length pointer, a negative
// length, a result that would not fit in 2 GB, or no memory.
[[nodiscard]] char* FormEncode(const char* value, int32_t* length, const char* prefix);

}  // namespace engine

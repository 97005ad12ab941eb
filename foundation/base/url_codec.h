// URL escapes: UrlDecode turns the escapes of a link back into characters before the link
// is judged; UrlEncode is the reverse. Escapes are decoded one unit each and never combined
// into multi-byte characters.
#pragma once

#include "foundation/base/ref_string.h"

namespace base {

// '+' becomes a space; '%' and the next two characters (hexadecimal digits, any other
// character counting as 0) become one unit of that value, and a value of 0 becomes nothing;
// a '%' with only one character after it takes that one as the value; a '%' at the very
// end is dropped. Every other character is copied.
RefStringW UrlDecode(const RefStringW& text);
RefStringA UrlDecode(const RefStringA& text);
// The same into *out, which keeps its block when it holds one of its own that is big enough.
void UrlDecode(const RefStringW& text, RefStringW* out);

// ASCII letters and digits stay, a space becomes '+', every other unit becomes '%' and its
// code in lowercase hexadecimal (two digits below 256, as many as needed above).
RefStringW UrlEncode(const RefStringW& text);
RefStringA UrlEncode(const RefStringA& text);

}  // namespace base

// Widening of 8-bit text (mail body, sender, subject, stored domain texts) to UTF-16, and
// narrowing of UTF-16 text (host and domain names, country codes) to 8-bit text where it
// enters the check engine or an 8-bit library. The system deliberately ignores the charset a
// mail declares: every conversion uses the calling thread's ANSI code page, so that a mail
// reads the same in every window and a name is narrowed the way it is widened.
#pragma once

#include "foundation/base/ref_string.h"

namespace base {

// length < 0 measures up to the terminating zero; null or empty gives the empty string.
// On Windows the thread's ANSI code page; a native build reads the bytes as Latin-1.
RefStringW WidenAnsiText(const char* text, int length);

// length < 0 measures up to the terminating zero; null or empty gives the empty string.
// Characters that the code page cannot hold become its default character ("?"). On Windows
// the thread's ANSI code page; a native build keeps Latin-1 and writes "?" for the rest.
RefStringA NarrowAnsiText(const wchar_t* text, int length);

}  // namespace base

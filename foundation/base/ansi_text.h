// Widening of 8-bit text (mail body, sender, subject, stored domain texts) to UTF-16. The
// system deliberately ignores the charset a mail declares: every 8-bit text that reaches the
// user interface is read in the calling thread's ANSI code page, so that a mail reads the
// same in every window.
#pragma once

#include "foundation/base/ref_string.h"

namespace base {

// length < 0 measures up to the terminating zero; null or empty gives the empty string.
// On Windows the thread's ANSI code page; a native build reads the bytes as Latin-1.
RefStringW WidenAnsiText(const char* text, int length);

}  // namespace base

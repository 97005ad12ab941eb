// Conversions of the 8-bit texts that the cache database keeps, which are in the calling
// thread's ANSI code page as the shell and the mail item hand them over.
#pragma once

#include <string>

#include "foundation/base/ref_string.h"

// The text widened to UTF-16 with the ANSI code page; a null text gives the empty text.
void AnsiToWide(const char* text, base::RefStringW* out);

// The text in UTF-8, as SQLite expects file names; false when it cannot be converted.
bool AnsiToUtf8(const char* text, std::string* out);

// Character references of link targets and texts: "&amp;", "&#233;", "&#xe9;" and the names
// of the table below.
#pragma once

#include "foundation/base/ref_string.h"

// Replaces the character references in text[0, length) and puts the result into out; the
// result is never longer than the input. A reference is "&", one to eight characters and
// ";". Numeric references give one UTF-16 unit (the low 16 bits); one that gives 0 ends the
// result there. An unknown name keeps its "&", and decoding goes on behind it. False only for
// a null text; an empty text gives an empty result.
bool DecodeHtmlEntities(const wchar_t* text, int length, base::RefStringW& out);

// The character of a named reference (case-sensitive); 0 when the name is not in the table.
wchar_t LookUpHtmlEntity(const wchar_t* name, int length);

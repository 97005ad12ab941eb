// Character references of link targets and texts: "&amp;", "&#233;", "&#xe9;" and the names
// of the table below.
#pragma once

#include "foundation/base/ref_string.h"

namespace mail {

bool DecodeHtmlEntities(const wchar_t* text, int length, base::RefStringW& out);

// The character of a named reference (case-sensitive); 0 when the name is not in the table.
wchar_t LookUpHtmlEntity(const wchar_t* name, int length);

// The decoding itself: writes the decoded text of length units to out and returns its
// length. Never longer than the text, and out may be the text itself (decoding in place).
int DecodeHtmlEntitiesTo(const wchar_t* text, int length, wchar_t* out);

// The reference that starts with the "&" at text[at]: its unit into *unit and the units it
// takes ("&" to ";"); 0 when none starts there and the "&" is text. A unit 0 ("&#0;") ends
// the text.
int ReadHtmlReference(const wchar_t* text, int length, int at, wchar_t* unit);

}  // namespace mail

// Blank handling of link targets and texts as the mail's HTML wrote them.
#pragma once

#include "foundation/base/ref_string.h"

namespace mail {

void NormalizeWhitespace(base::RefStringW& text);

// The same over length units written to out; the new length. out may be text itself.
int NormalizeWhitespaceTo(const wchar_t* text, int length, wchar_t* out);

// Character references decoded, then blanks normalised: a link's target or text as the
// reader sees it. In place: the string keeps its own block when it holds it alone.
void DecodeLinkText(base::RefStringW& text);
// The same into a new string.
base::RefStringW DecodedLinkText(const base::RefStringW& raw);

}  // namespace mail

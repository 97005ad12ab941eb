// Blank handling of link targets and texts as the mail's HTML wrote them.
#pragma once

#include "foundation/base/ref_string.h"

// Removes every carriage return and line feed and turns each run of spaces and tabs into one
// space; a run at the start of the result or directly before a line break is removed. Form
// feeds and U+00A0 stay as they are. One pass.
void NormalizeWhitespace(base::RefStringW& text);

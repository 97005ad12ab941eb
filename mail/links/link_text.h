// Blank handling of link targets and texts as the mail's HTML wrote them.
#pragma once

#include "foundation/base/ref_string.h"

namespace mail {

void NormalizeWhitespace(base::RefStringW& text);

}  // namespace mail

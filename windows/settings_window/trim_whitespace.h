// The settings window's trimming of what the user typed. Any thread.
#pragma once

#include "foundation/base/ref_string.h"

namespace windows {

// The text without its leading and trailing characters of code 32 or below; a text with
// nothing to trim comes back as a shared copy.
base::RefStringW TrimWhitespace(const base::RefStringW& text);

}  // namespace windows

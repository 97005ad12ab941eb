// String-table texts as the core uses them: owned copies in the current language, and the
// run summary's headline, whose count replaces the format's "%u" (the text is never used as a
// printf format).
#pragma once

#include <cstdint>
#include <memory>

#include "windows/progress/progress_bar_texts.h"

namespace host {

// The entry in the current language; null when it cannot be loaded.
std::unique_ptr<wchar_t[]> LoadText(uint32_t id);
// An owned copy; null for a null text or when memory runs out.
using windows::CopyText;
// The format with its first "%u" replaced by value; null when the format has none.
std::unique_ptr<wchar_t[]> FormatCount(const wchar_t* format, uint32_t value);

}  // namespace host

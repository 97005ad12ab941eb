/*
 * Narrows a half-open index range from both ends of the text, then cuts it out in one step.
 */
#include "windows/settings_window/trim_whitespace.h"

namespace windows {

base::RefStringW TrimWhitespace(const base::RefStringW& text) {
  const wchar_t* chars = text.GetString();
  int begin = 0;
  int end = text.GetLength();
  while (begin < end && chars[begin] <= L' ') ++begin;
  while (end > begin && chars[end - 1] <= L' ') --end;
  if (begin == 0 && end == text.GetLength()) return text;
  // For "  ab " begin is 2 and end 4, so length 2; all-blank text ends with begin == end, length
  // 0.
  return base::RefStringW(chars + begin, end - begin);
}

}  // namespace windows

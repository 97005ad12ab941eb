/*
 * Copies a format text in one pass and puts the given strings where the specifiers stand.
 */
#include "windows/about/specifier_text.h"

namespace windows {

std::wstring ReplaceSpecifiers(const wchar_t* format,
                               std::initializer_list<const wchar_t*> values) {
  std::wstring text;
  if (format == nullptr) return text;
  auto next = values.begin();
  for (const wchar_t* p = format; *p != 0; ++p) {
    if (p[0] != L'%') {
      text += *p;
    } else if (p[1] == L'%') {
      text += L'%';
      ++p;
    } else if (p[1] == L'u' || p[1] == L's') {
      if (next != values.end()) {
        // A null value adds nothing but still uses up its turn, so later values keep their own
        // specifiers.
        if (*next != nullptr) text += *next;
        ++next;
      }
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

}  // namespace windows

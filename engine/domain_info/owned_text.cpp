/*
 * Makes owned copies of texts; the form for a terminated text measures it and leaves the copying
 * to the counted form.
 */
#include "engine/domain_info/owned_text.h"

#include <cwchar>

namespace engine {

OwnedText CopyText(const wchar_t* text, size_t length) {
  OwnedText copy(new wchar_t[length + 1]);
  // Length 0 still gives an array with a terminator, not null.
  if (length != 0) wmemcpy(copy.get(), text, length);
  copy[length] = L'\0';
  return copy;
}

OwnedText CopyText(const wchar_t* text) {
  if (text == nullptr) return OwnedText();
  return CopyText(text, wcslen(text));
}

}  // namespace engine

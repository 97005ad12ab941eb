/*
 * Measures a wide text and copies it with its terminator into a non-throwing allocation, so
 * exhausted memory yields null instead of an exception.
 */
#include "windows/progress/progress_bar_texts.h"

#include <cwchar>
#include <new>

namespace windows {

std::unique_ptr<wchar_t[]> CopyText(const wchar_t* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::wcslen(text);
  std::unique_ptr<wchar_t[]> copy(new (std::nothrow) wchar_t[length + 1]);
  if (copy) std::wmemcpy(copy.get(), text, length + 1);
  return copy;
}

}  // namespace windows

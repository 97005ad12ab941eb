/*
 * Loads string-table texts into owned arrays and puts a count into a format by plain string
 * joining.
 */
#include "host/plugin_core/core_texts.h"

#include <cwchar>
#include <new>
#include <string>

#include "foundation/base/resource_module.h"

namespace host {

std::unique_ptr<wchar_t[]> LoadText(uint32_t id) {
  wchar_t* text = nullptr;
  if (!base::LoadResString(id, &text)) return nullptr;
  return std::unique_ptr<wchar_t[]>(text);
}

std::unique_ptr<wchar_t[]> FormatCount(const wchar_t* format, uint32_t value) {
  if (!format) return nullptr;
  const wchar_t* specifier = std::wcsstr(format, L"%u");
  if (!specifier) return nullptr;
  try {
    std::wstring text(format, specifier);
    text += std::to_wstring(value);
    // Skips the two characters of the specifier: "%u of %u" with 3 becomes "3 of %u".
    text += specifier + 2;
    return CopyText(text.c_str());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace host

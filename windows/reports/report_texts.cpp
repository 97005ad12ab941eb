/*
 * Fetches texts and images from a resource module and reshapes texts for the report windows. Text
 * lookups turn each failure into null, so callers choose their own fallback. Images come in two
 * forms: FindImage lets the module's exception through, and FindImageOrNone wraps it and gives an
 * empty image instead.
 */
#include "windows/reports/report_texts.h"

#include <algorithm>
#include <cwchar>

#include "foundation/base/platform.h"

namespace windows {

engine::OwnedText LoadReportText(const base::ResourceModule* resources, uint32_t id) {
  if (resources == nullptr) return engine::OwnedText();
  try {
    const wchar_t* text = nullptr;
    const uint32_t count = resources->FindString(id, &text);
    if (count == 0 || text == nullptr) return engine::OwnedText();
    // String-table entries carry a length and no terminator, so the count must go along.
    return engine::CopyText(text, count);
  } catch (...) {
    return engine::OwnedText();  // no block, a broken block, or no memory
  }
}

engine::OwnedText ReplaceNumber(const wchar_t* format, uint32_t value, size_t maxUnits) {
  if (format == nullptr) return engine::OwnedText();
  std::wstring out;
  bool replaced = false;
  for (const wchar_t* p = format; *p != L'\0'; ++p) {
    // Reading p[1] stays in bounds, at worst on the terminator. "%d of %d" with 3 gives "3 of %d".
    if (!replaced && p[0] == L'%' && (p[1] == L'd' || p[1] == L'u')) {
      out += std::to_wstring(value);
      replaced = true;
      ++p;
    } else {
      out += *p;
    }
  }
  if (out.size() > maxUnits) out.resize(maxUnits);
  return engine::CopyText(out);
}

std::wstring WithCarriageReturns(const wchar_t* text) {
  std::wstring out;
  if (text == nullptr) return out;
  const size_t length = std::wcslen(text);
  out.reserve(length + length / 8);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == L'\n') out += L'\r';
    out += text[i];
  }
  return out;
}

ImageBytes FindImage(const base::ResourceModule* resources, const wchar_t* name) {
  ImageBytes image;
  if (resources == nullptr || name == nullptr) return image;
  resources->FindResourceData(name, L"IMAGE", &image.data, &image.size);
  return image;
}

ImageBytes FindImageOrNone(const base::ResourceModule* resources, const wchar_t* name) {
  try {
    return FindImage(resources, name);
  } catch (...) {
    return ImageBytes();
  }
}

bool NarrowExactly(const wchar_t* text, std::string* narrow) {
  narrow->clear();
  if (text == nullptr || text[0] == L'\0') return false;
  // The clamp keeps the cast to int from turning negative.
  const int length = static_cast<int>(std::min<size_t>(std::wcslen(text), 0x7FFFFFF));
  BOOL usedDefault = FALSE;
  // This call only measures. The flag stops Windows from substituting similar characters, so a
  // character the code page lacks sets usedDefault and the name is refused.
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, length, nullptr, 0,
                                        nullptr, &usedDefault);
  if (bytes <= 0 || usedDefault) return false;
  narrow->resize(static_cast<size_t>(bytes));
  usedDefault = FALSE;
  const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, length, &(*narrow)[0],
                                          bytes, nullptr, &usedDefault);
  if (written != bytes || usedDefault) {
    narrow->clear();
    return false;
  }
  return true;
}

}  // namespace windows

#include "foundation/base/window_finder.h"

#include <cwchar>
#include <cwctype>

namespace base {

namespace {

// Texts of a window are read up to this many characters.
constexpr int kTextChars = 255;

bool SameChar(wchar_t a, wchar_t b, bool caseInsensitive) {
  return a == b || (caseInsensitive && std::towupper(a) == std::towupper(b));
}

}  // namespace

bool MatchWildcard(const wchar_t* text, const wchar_t* pattern, bool caseInsensitive) {
  const wchar_t* t = text ? text : L"";
  const wchar_t* p = pattern ? pattern : L"";
  // Up to the first "*" every character must match on its own.
  while (*t && *p != L'*') {
    if (*p != L'?' && !SameChar(*t, *p, caseInsensitive)) return false;
    ++t;
    ++p;
  }
  // After a "*": on a mismatch, let the last "*" swallow one more character and retry.
  const wchar_t* starPattern = p;
  const wchar_t* starText = t;
  while (*t) {
    if (*p == L'*') {
      if (!*++p) return true;
      starPattern = p;
      starText = t + 1;
    } else if (*p && (*p == L'?' || SameChar(*t, *p, caseInsensitive))) {
      ++t;
      ++p;
    } else {
      p = starPattern;
      t = starText++;
    }
  }
  while (*p == L'*') ++p;
  return *p == 0;
}

WindowFinder::WindowFinder(HWND parent) : parent_(parent) {}

WindowFinder::WindowFinder(const wchar_t* classPattern, const wchar_t* textPattern)
    : class_pattern_(Copy(classPattern)), text_pattern_(Copy(textPattern)) {}

WindowFinder::WindowFinder(HWND parent, const wchar_t* classPattern, const wchar_t* textPattern)
    : parent_(parent), class_pattern_(Copy(classPattern)), text_pattern_(Copy(textPattern)) {}

WindowFinder::~WindowFinder() = default;

void WindowFinder::Reset() {
  results_.clear();
  parent_ = nullptr;
  class_pattern_.reset();
  text_pattern_.reset();
  style_mask_ = 0;
  process_id_ = 0;
  module_pattern_.reset();
  flags_ = 0;
}

WindowFinder::Pattern WindowFinder::Copy(const wchar_t* pattern) {
  if (!pattern) return nullptr;
  const size_t length = std::wcslen(pattern);
  Pattern copy(new wchar_t[length + 1]);
  std::wmemcpy(copy.get(), pattern, length + 1);
  return copy;
}

void WindowFinder::SetClassPattern(const wchar_t* pattern) { class_pattern_ = Copy(pattern); }

void WindowFinder::SetTextPattern(const wchar_t* pattern) { text_pattern_ = Copy(pattern); }

bool WindowFinder::Find() {
  results_.clear();
  // EnumChildWindows with a NULL parent is meant to visit the top-level windows, but not every
  // system does so (Wine enumerates nothing): ask for the top-level windows directly.
  if (parent_)
    EnumChildWindows(parent_, &WindowFinder::Visit, reinterpret_cast<LPARAM>(this));
  else
    EnumWindows(&WindowFinder::Visit, reinterpret_cast<LPARAM>(this));
  return !results_.empty();
}

BOOL CALLBACK WindowFinder::Visit(HWND window, LPARAM self) {
  // No exception may unwind into the system's enumeration.
  try {
    WindowFinder* finder = reinterpret_cast<WindowFinder*>(self);
    if (finder->Matches(window)) finder->results_.push_back(window);
  } catch (...) {
  }
  return TRUE;
}

bool WindowFinder::Matches(HWND window) const {
  const bool ignoreCase = (flags_ & kIgnoreCase) != 0;
  wchar_t text[kTextChars + 1];
  if (process_id_ != 0) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != process_id_) return false;
  }
  if (module_pattern_) {
    if (GetWindowModuleFileNameW(window, text, kTextChars + 1) == 0) return false;
    if (!MatchWildcard(text, module_pattern_.get(), true)) return false;
  }
  if (class_pattern_) {
    if (GetClassNameW(window, text, kTextChars + 1) == 0) return false;
    if (!MatchWildcard(text, class_pattern_.get(), ignoreCase)) return false;
  }
  if (text_pattern_) {
    if (GetWindowTextW(window, text, kTextChars + 1) <= 0) return false;
    if (!MatchWildcard(text, text_pattern_.get(), ignoreCase)) return false;
  }
  if (style_mask_ != 0) {
    const uint32_t style = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    if ((style & style_mask_) == 0) return false;
  }
  if ((flags_ & kNeedsChild) && !::GetWindow(window, GW_CHILD)) return false;
  return true;
}

}  // namespace base

// Searches the windows below a parent, or the top-level windows, for those that pass a set of
// filters: process, creating module's file, class name, window text, style bits, having a
// child. The component finds the host's main window and its command window this way.
//
// Patterns use "*" for any run of characters (also none) and "?" for exactly one character.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/platform.h"

namespace base {

bool MatchWildcard(const wchar_t* text, const wchar_t* pattern, bool caseInsensitive);

class WindowFinder {
 public:
  // Flag bits.
  static constexpr uint32_t kIgnoreCase = 1;    // class and text patterns ignore case
  static constexpr uint32_t kNeedsChild = 2;    // the window must have a child window

  explicit WindowFinder(HWND parent);
  WindowFinder(const wchar_t* classPattern, const wchar_t* textPattern);
  WindowFinder(HWND parent, const wchar_t* classPattern, const wchar_t* textPattern);
  ~WindowFinder();
  WindowFinder(const WindowFinder&) = delete;
  WindowFinder& operator=(const WindowFinder&) = delete;

  // Back to the state of WindowFinder(NULL): no parent, no filters, no flags, no results.
  void Reset();

  void SetParent(HWND parent) { parent_ = parent; }
  // NULL clears the filter; otherwise the pattern is copied.
  void SetClassPattern(const wchar_t* pattern);
  void SetTextPattern(const wchar_t* pattern);
  void SetStyleMask(uint32_t bits) { style_mask_ = bits; }
  void SetProcessId(uint32_t id) { process_id_ = id; }
  void SetFlags(uint32_t flags) { flags_ = flags; }

  // Collects every matching window, in enumeration order; true when one matched. A NULL
  // parent searches the top-level windows, any other parent all its descendants.
  bool Find();

  uint32_t GetCount() const { return static_cast<uint32_t>(results_.size()); }
  HWND GetWindow(uint32_t index) const { return index < results_.size() ? results_[index] : nullptr; }

 private:
  using Pattern = std::unique_ptr<wchar_t[]>;

  static Pattern Copy(const wchar_t* pattern);
  static BOOL CALLBACK Visit(HWND window, LPARAM self);
  bool Matches(HWND window) const;

  std::vector<HWND> results_;
  HWND parent_ = nullptr;
  Pattern class_pattern_;
  Pattern text_pattern_;
  uint32_t style_mask_ = 0;
  uint32_t process_id_ = 0;
  Pattern module_pattern_;  // no setter: nothing in the system filters by module
  uint32_t flags_ = 0;
};

}  // namespace base

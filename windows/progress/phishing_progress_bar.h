// The progress control that the component places in the mail client's main window, in the form
// the plug-in core and its tests use until the drawn control replaces it: a plain child window
// of class "PhishingProgressBar" that keeps its numbers (four rating counts, position, maximum)
// and texts, and on WM_PAINT copies the numbers under the host's counters lock and writes the
// progress text. Cells in the order of the drawn control: 0 Phishing, 1 Possibly Phishing,
// 2 Manual rating necessary, 3 No Phishing.
//
// Threads: the window, Create, SetTexts, SetIcons and Redraw belong to the user-interface
// thread. The check worker only sets the numbers (under the core's counters lock) and asks for
// an invalidation that does not wait for the paint.
//
// Ownership: the plug-in core owns the object; the window is destroyed by the owner before the
// object, or by the destructor when the owner did not. The window class is registered with the
// component's module on first Create and unregistered by UnregisterWindowClass.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/base/platform.h"
#include "windows/progress/progress_bar_texts.h"

namespace windows {

class PhishingProgressBar {
 public:
  static constexpr wchar_t kClassName[] = L"PhishingProgressBar";

  PhishingProgressBar();
  ~PhishingProgressBar();
  PhishingProgressBar(const PhishingProgressBar&) = delete;
  PhishingProgressBar& operator=(const PhishingProgressBar&) = delete;

  // False when the class cannot be registered or the window cannot be made.
  bool Create(const ProgressBarParams& params);
  void SetIcons(HINSTANCE instance, uint16_t icon0, uint16_t icon3, uint16_t icon1,
                uint16_t icon2);
  // Counts in the order of cells 0, 3, 1, 2; with redraw, Redraw follows.
  void SetCounts(uint32_t count0, uint32_t count3, uint32_t count1, uint32_t count2,
                 bool redraw);
  void SetPosition(double position) { position_ = position; }
  void SetMaximum(uint32_t maximum) { maximum_ = maximum; }
  void SetTexts(const ProgressBarTexts& texts);
  // Paints before it returns (user-interface thread).
  void Redraw();
  // Invalidates without waiting for the paint (any thread).
  void Invalidate();
  HWND GetHandle() const { return handle_; }

  uint32_t GetCount(int cell) const { return counts_[cell]; }
  double GetPosition() const { return position_; }
  uint32_t GetMaximum() const { return maximum_; }
  uint16_t GetIcon(int cell) const { return icons_[cell]; }
  // The format and tooltip texts set last; null when none.
  const wchar_t* GetFormat() const { return format_.get(); }
  const wchar_t* GetTooltip(int cell) const { return tooltips_[cell].get(); }
  // How often the window has painted, and what the last paint copied.
  int GetPaintCount() const { return paint_count_.load(); }
  uint32_t GetPaintedMaximum() const { return painted_maximum_; }
  double GetPaintedPosition() const { return painted_position_; }

  // Unregisters the window class when it was registered and no window of it is left.
  static void UnregisterWindowClass();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();

  HWND handle_ = nullptr;
  uint32_t counts_[kProgressCellCount] = {};
  uint16_t icons_[kProgressCellCount] = {};
  HINSTANCE icon_instance_ = nullptr;
  double position_ = 0;
  uint32_t maximum_ = 0;
  std::unique_ptr<wchar_t[]> format_;
  std::unique_ptr<wchar_t[]> tooltips_[kProgressCellCount];
  std::atomic<int> paint_count_{0};
  uint32_t painted_maximum_ = 0;
  double painted_position_ = 0;
};

}  // namespace windows

// The progress control that the component places in the mail client's main window, over the
// child window it attaches to: a window of its own class "PhishingProgressBar" (not a toolkit
// window) that shows, from left to right, the run's progress as a text ("3 of 10"), a thin
// bar, three rating cells (icon and count: Phishing, Manual rating necessary, No Phishing) and
// the product logo as an ImageButton that opens the About window. Cells are indexed 0
// Phishing, 1 Possibly Phishing (never drawn; its tool keeps its first rectangle), 2 Manual
// rating necessary, 3 No Phishing. Each drawn cell's icon is a tool of the thread's tooltip.
//
// Painting repaints the host window under the control first, then draws into an off-screen
// copy of that picture, which goes to the screen in one BitBlt: the strip does not flicker
// while counts change. The paint copies the numbers under the plug-in core's counters lock
// (host_access.h; none without a core). The position is shown clamped to [0, maximum].
//
// Threads: the window, Create, SetTexts, SetIcons and Redraw belong to the user-interface
// thread that created the control. The check worker only sets the numbers (SetCounts without
// redraw, SetPosition, SetMaximum, under the core's counters lock) and calls Invalidate, which
// does not wait for the paint. The control takes no lock of its own for them.
//
// Ownership: the plug-in core owns the object and destroys the window before the object (the
// destructor destroys a window still left). The window may also go with its parent: its
// WM_NCDESTROY clears the handle, and the object is then deleted without a second
// DestroyWindow. The class is registered with the component's module on the first Create and
// noted for windows::UnregisterWindowClasses (window_classes.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"
#include "windows/about/image_button.h"
#include "windows/progress/progress_bar_texts.h"

namespace windows {

class PhishingProgressBar {
 public:
  static constexpr wchar_t kClassName[] = L"PhishingProgressBar";

  PhishingProgressBar();
  ~PhishingProgressBar();
  PhishingProgressBar(const PhishingProgressBar&) = delete;
  PhishingProgressBar& operator=(const PhishingProgressBar&) = delete;

  // Registers the class (once), creates the window over params.area, the logo button and
  // the four tools, and shows the control. False when the class cannot be registered, the
  // window cannot be made or the control has a window already. Throws base::win32::Error
  // when the logo or a tool cannot be added; the window is destroyed first.
  bool Create(const ProgressBarParams& params);
  // The module whose icons the cells draw, and the icon ids in the order of cells 0, 3, 1, 2.
  void SetIcons(HINSTANCE instance, uint16_t icon0, uint16_t icon3, uint16_t icon1,
                uint16_t icon2);
  // Counts in the order of cells 0, 3, 1, 2; with redraw, Redraw follows.
  void SetCounts(uint32_t count0, uint32_t count3, uint32_t count1, uint32_t count2,
                 bool redraw);
  void SetPosition(double position) { position_ = position; }
  void SetMaximum(uint32_t maximum) { maximum_ = maximum; }
  // New tooltip texts for the cells that have one, and the new format (null: the built-in
  // "%u of %u"); then Redraw.
  void SetTexts(const ProgressBarTexts& texts);
  // Paints before it returns (user-interface thread).
  void Redraw();
  // Invalidates without waiting for the paint (any thread).
  void Invalidate();
  HWND GetHandle() const { return handle_; }

  // What the control holds and drew last, for its owner's checks.
  uint32_t GetCount(int cell) const { return cells_[cell].count; }
  uint16_t GetIcon(int cell) const { return cells_[cell].icon; }
  double GetPosition() const { return position_; }
  uint32_t GetMaximum() const { return maximum_; }
  // The format set last (null: the built-in one) and the tooltip text of a cell.
  const wchar_t* GetFormat() const { return format_.get(); }
  const wchar_t* GetTooltip(int cell) const { return tooltips_[cell].get(); }
  const RECT& GetToolRect(int cell) const { return tool_rects_[cell]; }
  ImageButton& GetLogo() { return logo_; }
  // How often the window has painted, and what the last paint copied.
  int GetPaintCount() const { return paint_count_.load(); }
  uint32_t GetPaintedMaximum() const { return painted_maximum_; }
  double GetPaintedPosition() const { return painted_position_; }

  // Unregisters the component's own window classes (this one, the logo button's and the
  // settings window's) that have no window left; windows::UnregisterWindowClasses.
  static void UnregisterWindowClass();

 private:
  struct Cell {
    uint16_t icon;
    uint32_t count;
  };
  // The numbers one paint draws, copied under the counters lock.
  struct Numbers {
    uint32_t counts[kProgressCellCount];
    uint32_t maximum;
    double position;  // clamped to [0, maximum]
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaint();
  Numbers CopyNumbers() const;
  void PaintStrip(HDC dc, const RECT& client, const Numbers& numbers);
  // Each step draws into r's left part and moves r.left past it; false stops the painting.
  bool DrawProgressText(HDC dc, RECT* r, const Numbers& numbers);
  bool DrawBar(HDC dc, RECT* r, const Numbers& numbers);
  bool DrawEmptyBar(HDC dc, RECT* r);
  bool DrawCells(HDC dc, RECT* r, int clientHeight, const Numbers& numbers);
  bool PlaceLogo(const RECT& r);
  void AddTools(const ProgressBarTexts& texts);
  void RemoveTools();

  Cell cells_[kProgressCellCount];
  RECT tool_rects_[kProgressCellCount];
  bool painting_parent_;
  HWND handle_;
  base::ScopedFont font_;
  std::unique_ptr<wchar_t[]> format_;
  std::unique_ptr<wchar_t[]> tooltips_[kProgressCellCount];
  uint32_t maximum_;
  double position_;
  int last_logo_x_;
  int last_logo_height_;
  ImageButton logo_;
  HINSTANCE icon_instance_;
  std::atomic<int> paint_count_;
  uint32_t painted_maximum_;
  double painted_position_;
};

}  // namespace windows

// The text settings of a DC for one drawing step: a font (none when NULL), transparent
// background and a text colour, each given back to what the DC had when the scope ends.
// Used on the thread that owns the DC.
#pragma once

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

namespace ui {

class ScopedTextStyle {
 public:
  ScopedTextStyle(HDC dc, HFONT font, COLORREF colour)
      : dc_(dc),
        font_(dc, font),
        mode_(SetBkMode(dc, TRANSPARENT)),
        colour_(SetTextColor(dc, colour)) {}
  ~ScopedTextStyle() {
    if (colour_ != CLR_INVALID) SetTextColor(dc_, colour_);
    if (mode_ != 0) SetBkMode(dc_, mode_);
  }
  ScopedTextStyle(const ScopedTextStyle&) = delete;
  ScopedTextStyle& operator=(const ScopedTextStyle&) = delete;

 private:
  HDC dc_;
  base::ScopedSelectObject font_;
  int mode_;
  COLORREF colour_;
};

}  // namespace ui

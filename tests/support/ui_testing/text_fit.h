// Finds texts a person could not read whole: a text measured with its font (DrawTextW with
// DT_CALCRECT and the flags it is drawn with) that needs more room than its rectangle has, and
// child controls that lie over each other. Each fault comes back as a line naming the text, so
// that a table-driven check can show every cut text of a window at once. Used on the thread of
// the windows it reads; it keeps no GDI object.
#pragma once

#include <string>
#include <vector>

#include "foundation/base/platform.h"

namespace ui {
namespace testing {

// A text as a window draws it: with font into rect, with the DrawTextW flags given (a single
// line when DT_SINGLELINE is among them, else wrapped at the rectangle's width).
struct DrawnText {
  std::string what;
  std::wstring text;
  HFONT font;
  RECT rect;
  UINT flags;
};

// The texts among drawn that need a wider or higher rectangle than theirs; empty when all fit.
std::vector<std::string> CutTexts(const std::vector<DrawnText>& drawn);

// The texts of parent's visible static controls, check boxes and radio buttons as they draw
// them: in their client rectangles (clipped to the parent's client area; a check box's or radio
// button's less its box), with the font they were given.
std::vector<DrawnText> ChildTexts(HWND parent);

// Pairs of parent's visible child windows whose rectangles overlap.
std::vector<std::string> OverlappingChildren(HWND parent);

}  // namespace testing
}  // namespace ui

/*
 * Checks a window's layout by measuring. ChildTexts reads the child controls and rebuilds how each
 * draws its text, as DrawnText records; CutTexts measures such records, from there or written by
 * hand, against their rectangles. OverlappingChildren compares the children's rectangles pair by
 * pair. The last two return lines for a person, in which Narrow replaces characters outside ASCII
 * with '?'.
 */
#include "tests/support/ui_testing/text_fit.h"

#include "foundation/base/scoped_handle.h"

namespace ui {
namespace testing {

namespace {

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One more than the length, for the terminator GetWindowTextW writes. The second resize keeps
  // only what was copied: "OK" gets a buffer of 3 and ends with 2.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
  return text;
}

// The child's rectangle in the parent's client coordinates.
RECT ChildRect(HWND parent, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // A RECT is passed as its two corner points, from screen coordinates (the null window) to the
  // parent's.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<HWND> VisibleChildren(HWND parent) {
  std::vector<HWND> children;
  // Walks the direct children only, from the top of the Z order down; children of children are not
  // visited.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) children.push_back(child);
  }
  return children;
}

}  // namespace

std::vector<std::string> CutTexts(const std::vector<DrawnText>& drawn) {
  std::vector<std::string> cut;
  base::ScopedCreatedDC dc(CreateCompatibleDC(nullptr));
  // Comes back as a fault line, because an empty result would read as "all texts fit".
  if (!dc) return {"no DC to measure with"};
  for (const DrawnText& text : drawn) {
    if (text.text.empty()) continue;
    base::ScopedSelectObject font(dc.Get(), text.font);
    const int width = text.rect.right - text.rect.left;
    const int height = text.rect.bottom - text.rect.top;
    // Starts with the real width, so that wrapped text breaks where it does when drawn. The height
    // is found by DrawTextW, which also widens the rectangle for a word too long for the line.
    RECT needed = {0, 0, width, 0};
    // Ellipsis flags would let a text be shortened to fit, and the alignment flags are dropped so
    // that right and bottom can be read as the text's size.
    const UINT measured = (text.flags & ~(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS |
                                          DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT)) |
                          DT_CALCRECT;
    DrawTextW(dc.Get(), text.text.c_str(), static_cast<int>(text.text.size()), &needed, measured);
    // For a rectangle from 10, 5 to 90, 20 there are 80 x 15; a text needing 95 x 13 is reported
    // for its width alone.
    if (needed.right > width || needed.bottom > height) {
      cut.push_back(text.what + ": \"" + Narrow(text.text) + "\" needs " +
                    std::to_string(needed.right) + " x " + std::to_string(needed.bottom) +
                    ", has " + std::to_string(width) + " x " + std::to_string(height));
    }
  }
  return cut;
}

std::vector<DrawnText> ChildTexts(HWND parent) {
  std::vector<DrawnText> texts;
  RECT area{};
  GetClientRect(parent, &area);
  for (HWND child : VisibleChildren(parent)) {
    const std::wstring kind = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    UINT flags = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    RECT rect = ChildRect(parent, child);
    if (_wcsicmp(kind.c_str(), L"Static") == 0) {
      flags |= DT_WORDBREAK | DT_EXPANDTABS;
    } else if (_wcsicmp(kind.c_str(), L"Button") == 0) {
      const LONG type = style & BS_TYPEMASK;
      // Push buttons, group boxes and the remaining button types are left out, as the rectangle
      // worked out below holds only for a box with text to its right.
      if (type != BS_AUTOCHECKBOX && type != BS_CHECKBOX && type != BS_AUTORADIOBUTTON &&
          type != BS_RADIOBUTTON) {
        continue;
      }
      // The box and the gap before the text.
      rect.left += GetSystemMetrics(SM_CXMENUCHECK) + 4;
      // Assigned, not added: the bit tested above as SS_NOPREFIX means something else in a
      // button's style, so its result must not survive here.
      flags = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    } else {
      continue;
    }
    // A control wholly outside the parent's client area gets an empty rectangle, so any text it
    // has is reported as cut.
    IntersectRect(&rect, &rect, &area);
    // Null when the control uses the system font.
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    texts.push_back(DrawnText{Narrow(kind), TextOf(child), font, rect, flags});
  }
  return texts;
}

std::vector<std::string> OverlappingChildren(HWND parent) {
  std::vector<std::string> overlaps;
  const std::vector<HWND> children = VisibleChildren(parent);
  for (size_t i = 0; i < children.size(); ++i) {
    // Starting after i names each pair once and never compares a child with itself.
    for (size_t j = i + 1; j < children.size(); ++j) {
      const RECT a = ChildRect(parent, children[i]);
      const RECT b = ChildRect(parent, children[j]);
      RECT both;
      // Rectangles that only share an edge do not intersect: 0 to 10 and 10 to 20 side by side are
      // no overlap.
      if (IntersectRect(&both, &a, &b)) {
        overlaps.push_back(Narrow(ClassOf(children[i])) + " \"" + Narrow(TextOf(children[i])) +
                           "\" and " + Narrow(ClassOf(children[j])) + " \"" +
                           Narrow(TextOf(children[j])) + "\"");
      }
    }
  }
  return overlaps;
}

}  // namespace testing
}  // namespace ui

// What the tests of the self-drawn controls share: the run's mode (themes and AlphaBlend are
// there by default; the variant runs turn one off through Wine's DLL overrides), a name suffix
// that keeps each run's screenshots apart, and pixel helpers.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/ui_testing/capture.h"
#include "ui/alpha_blend_api.h"
#include "ui/theme_api.h"

namespace ui_control_tests {

inline bool OverriddenOff(const char* entry) {
  const char* overrides = std::getenv("WINEDLLOVERRIDES");
  return overrides != nullptr && std::string(overrides).find(entry) != std::string::npos;
}

inline bool RunsWithThemes() { return !OverriddenOff("uxtheme=d"); }
inline bool RunsWithAlphaBlend() { return !OverriddenOff("msimg32=d"); }

// "_themed" or "_classic", then "_alphablend" or "_software".
inline std::string RunSuffix() {
  std::string suffix = RunsWithThemes() ? "_themed" : "_classic";
  suffix += RunsWithAlphaBlend() ? "_alphablend" : "_software";
  return suffix;
}

// The leftmost and rightmost columns and the top and bottom rows of pixels darker than mid
// grey inside the area; left is -1 when there are none.
struct InkBox {
  int left = -1, top = -1, right = -1, bottom = -1;
};

inline InkBox FindInk(const ui::testing::Capture& capture, const RECT& area) {
  InkBox box;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF c = capture.At(x, y);
      if (c == CLR_INVALID || GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 96) continue;
      if (box.left < 0 || x < box.left) box.left = x;
      if (x > box.right) box.right = x;
      if (box.top < 0 || y < box.top) box.top = y;
      if (y > box.bottom) box.bottom = y;
    }
  }
  return box;
}

}  // namespace ui_control_tests

// Where the drawing tests draw: a memory DC over a DIB section, or a real window under the X
// server whose pixels are read back from its own DC (tests/support/ui_testing). Both are
// painted the same way: the background is filled, then the test's drawing runs on the DC
// (in the window's WM_PAINT). An exception of the drawing is caught inside the window
// procedure and thrown again by Paint. A target belongs to the thread that made it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "foundation/base/platform.h"

namespace ui {
namespace testing {

class DrawTarget {
 public:
  enum class Kind { kMemory, kWindow };

  virtual ~DrawTarget() = default;

  // A target of width x height pixels; a window lies at (x, y) of the screen.
  static std::unique_ptr<DrawTarget> Make(Kind kind, int width, int height);

  virtual void Paint(COLORREF background, const std::function<void(HDC)>& draw) = 0;
  virtual COLORREF At(int x, int y) const = 0;
  // A screenshot of what was painted last, as build/screenshots/<name>.png (windows only).
  virtual void Save(const std::string& name) const = 0;
};

// "default", "no_alphablend" or "no_themes": the run's mode, for screenshot names.
std::string RunModeName();

}  // namespace testing
}  // namespace ui

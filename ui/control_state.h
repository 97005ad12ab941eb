// The four drawing states of the toolkit's own controls, also the index of their per-state
// colours, fonts and images.
#pragma once

namespace ui {

enum ControlState : int {
  kStateNormal = 0,
  kStateDisabled = 1,
  kStateHot = 2,
  kStatePressed = 3,
};

constexpr int kControlStateCount = 4;

// True for 0 to 3; per-state setters ignore any other index.
constexpr bool IsControlState(int state) { return state >= 0 && state < kControlStateCount; }

}  // namespace ui

// The texts of the progress control: the progress format ("%u of %u" when null) and the
// tooltip texts of the four rating cells (null: a tool without text). Owned copies; the record
// belongs to whoever made it and is handed by reference.
#pragma once

#include <memory>

#include "foundation/base/platform.h"

namespace windows {

constexpr int kProgressCellCount = 4;

struct ProgressBarTexts {
  std::unique_ptr<wchar_t[]> format;
  std::unique_ptr<wchar_t[]> tooltips[kProgressCellCount];
};

// The creation record: parent window, the area in the parent's client coordinates, and the
// texts.
struct ProgressBarParams {
  HWND parent = nullptr;
  RECT area = {0, 0, 1, 1};
  ProgressBarTexts texts;
};

}  // namespace windows

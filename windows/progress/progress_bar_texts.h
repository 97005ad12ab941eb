// The texts and the creation record of the progress control: the progress format ("%u of %u"
// when null; its first "%u" takes the mails done, its second the mails in the run) and the
// tooltip texts of the four rating cells (null: a tool without text). Owned copies; a record
// belongs to whoever made it and is handed by reference. The control copies what it keeps.
#pragma once

#include <memory>

#include "foundation/base/platform.h"
#include "ui/image.h"

namespace windows {

constexpr int kProgressCellCount = 4;

// An owned copy of text for these records (and the core's other owned texts); null for a null
// text, and when there is no memory for it.
std::unique_ptr<wchar_t[]> CopyText(const wchar_t* text);

struct ProgressBarTexts {
  std::unique_ptr<wchar_t[]> format;
  std::unique_ptr<wchar_t[]> tooltips[kProgressCellCount];
};

// The creation record: the parent window, the logo at the strip's right end (IMAGE 1149 of
// the component; an empty image gives a 0 x 0 button), the area in the parent's client
// coordinates, and the texts.
struct ProgressBarParams {
  HWND parent = nullptr;
  ui::Image logo;
  RECT area = {0, 0, 1, 1};
  ProgressBarTexts texts;
};

}  // namespace windows

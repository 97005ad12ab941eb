// PNG screenshots for a person to look at: build/screenshots/<name>.png, beside the build's
// bin folder that holds the test programs. Written with libpng's write side, 8-bit RGB.
#pragma once

#include <string>

#include "foundation/base/platform.h"
#include "tests/support/ui_testing/capture.h"

namespace ui {
namespace testing {

// The folder of the screenshots (created on demand), without a final backslash.
std::wstring ScreenshotFolder();

// Writes the capture as <folder>\<name>.png and returns the file's path; an empty capture or
// a failed write gives an empty path. name holds letters, digits, '-', '_' and '.' only.
std::wstring SaveScreenshot(const Capture& capture, const std::string& name);

// Writes the capture as a PNG file at path; false when it is empty or cannot be written (no
// file is left then).
bool SavePngFile(const Capture& capture, const std::wstring& path);

// Captures the whole window (frame included) and saves it.
std::wstring SaveWindowScreenshot(HWND window, const std::string& name);

}  // namespace testing
}  // namespace ui

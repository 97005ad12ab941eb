/*
 * Makes a bitmap whose pixels GDI draws into and the program reads directly through bits_. The
 * constructor creates the DC and the DIB section, selects one into the other and fills it;
 * ToCapture copies the pixels out, so that later painting does not change a capture already taken.
 */
#include "tests/support/ui_testing/memory_canvas.h"

#include <vector>

#include "foundation/base/win32_error.h"

namespace ui {
namespace testing {

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF fill)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)), bits_(nullptr),
      previous_(nullptr) {
  if (!dc_) throw base::win32::Error();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS,
                                 reinterpret_cast<void**>(&bits_), nullptr, 0));
  if (!bitmap_ || bits_ == nullptr) throw base::win32::Error();
  // GDI does not delete a bitmap that is still selected into a DC, so the DC's first object is
  // kept for the destructor to put back before the members are released.
  previous_ = SelectObject(dc_.Get(), bitmap_.Get());
  if (previous_ == nullptr || previous_ == HGDI_ERROR) throw base::win32::Error();
  // The DIB holds 0x00RRGGBB, the reverse of a COLORREF: RGB(0, 128, 255) is stored as 0x000080FF.
  const uint32_t value = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
  for (int i = 0; i < width * height; ++i) bits_[i] = value;
}

MemoryCanvas::~MemoryCanvas() {
  if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_.Get(), previous_);
}

Capture MemoryCanvas::ToCapture() const {
  // GDI may batch drawing calls; without the flush the last ones could be missing from the bits.
  GdiFlush();
  // Rows of 32-bit pixels need no padding, so the bitmap is one run of width times height values.
  std::vector<uint32_t> pixels(bits_, bits_ + static_cast<size_t>(width_) * height_);
  for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
  return Capture(width_, height_, std::move(pixels));
}

}  // namespace testing
}  // namespace ui

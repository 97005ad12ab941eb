/*
 * Backs a memory DC with pixels that are also reachable through a pointer, so a test can draw with
 * GDI and read the result without a copy. GDI may batch its drawing, so the methods flush it
 * before they touch the pixels or hand them out. The destructor selects the previous bitmap again,
 * because a bitmap cannot be deleted while it is selected into a DC.
 */
#include "tests/ui/dib_surface.h"

#include <stdexcept>

namespace ui {
namespace testing {

DibSurface::DibSurface(int width, int height, COLORREF fill)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first, so pixel (x, y) is at y * width + x.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dc_ || !bitmap_ || !bits) throw std::runtime_error("no DIB section");
  bits_ = static_cast<uint32_t*>(bits);
  previous_ = SelectObject(dc_.Get(), bitmap_.Get());
  Fill(fill);
}

DibSurface::~DibSurface() {
  if (previous_) SelectObject(dc_.Get(), previous_);
}

void DibSurface::Fill(COLORREF colour) {
  GdiFlush();
  // A COLORREF has red in its lowest byte, the DIB has blue there: RGB(10, 20, 30) is stored as
  // 0x000A141E.
  const uint32_t value = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  for (int i = 0; i < width_ * height_; ++i) bits_[i] = value;
}

COLORREF DibSurface::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  GdiFlush();
  const uint32_t v = bits_[y * width_ + x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

const uint32_t* DibSurface::Pixels() const {
  GdiFlush();
  return bits_;
}

}  // namespace testing
}  // namespace ui

// A PNG decoded by the stand-in report library for drawing: 32-bit pixels blended over the
// window's (white) background, drawn with StretchDIBits (no GDI object to own). Decoding is bounded
// (kMaxImageSide) and a damaged PNG leaves the image empty; the library copies the bytes, so an
// image outlives the caller's buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/platform.h"

namespace quorvane_stand_in {

class PngImage {
 public:
  // Flags are 16 px wide and rating pictures 48: anything far larger is not an image of ours.
  static constexpr uint32_t kMaxImageSide = 2048;

  PngImage() = default;
  static PngImage Decode(const void* data, uint32_t size, COLORREF background);
  // The same, shared among rows that show the same bytes (ten thousand domain rows carry a few
  // dozen flags): images are kept by size and CRC-32, at most kMaxCached of them.
  static std::shared_ptr<const PngImage> DecodeShared(const void* data, uint32_t size);
  static constexpr size_t kMaxCached = 512;

  bool Empty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws at (x, y) in its own size, cut to the width and height given.
  void Draw(HDC dc, int x, int y, int maxWidth, int maxHeight) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;  // top row first, 0x00RRGGBB
};

}  // namespace quorvane_stand_in

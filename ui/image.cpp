#include "ui/image.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/base/dcheck.h"
#include "foundation/base/exception.h"
#include "foundation/base/scoped_handle.h"
#include "ui/alpha_blend_api.h"

namespace ui {

namespace {

void AddRef(ImageData* data) {
  if (data->refs > 0) InterlockedIncrement(&data->refs);
}

void Release(ImageData* data) {
  if (data->refs > 0 && InterlockedDecrement(&data->refs) == 0) FreeImageData(data);
}

// One axis of a copy from source position s to target position d, n pixels: cuts it to
// [0, sourceExtent) and [targetStart, targetEnd). False when nothing is left.
bool ClipAxis(int32_t* d, int32_t* s, int32_t* n, int64_t targetStart, int64_t targetEnd,
              int64_t sourceExtent) {
  const int64_t first = std::max<int64_t>({0, -static_cast<int64_t>(*s), targetStart - *d});
  const int64_t last = std::min<int64_t>(
      {*n, sourceExtent - *s, targetEnd - *d});  // one past the last pixel
  if (last <= first) return false;
  *d = static_cast<int32_t>(*d + first);
  *s = static_cast<int32_t>(*s + first);
  *n = static_cast<int32_t>(last - first);
  return true;
}

// -1 means "to the edge"; other negative sizes mean nothing.
bool ResolveSize(int32_t* size, int32_t position, int32_t extent) {
  if (*size == -1) {
    const int64_t rest = static_cast<int64_t>(extent) - position;
    *size = rest > 0 ? static_cast<int32_t>(rest) : 0;
  }
  return *size > 0;
}

// One axis of DrawCentred: a longer source shows its middle, a shorter one moves to the middle
// of the destination; halves round down.
void CentreAxis(int32_t* d, int32_t* dSize, int32_t* s, int32_t* sSize) {
  if (*sSize > *dSize) {
    *s += (*sSize - *dSize) / 2;
    *sSize = *dSize;
  } else if (*sSize < *dSize) {
    *d += (*dSize - *sSize) / 2;
    *dSize = *sSize;
  }
}

BITMAPINFOHEADER TopDownHeader(int32_t width, int32_t height, WORD bits) {
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = BI_RGB;
  return header;
}

// A DC has no edges of its own here: its origin may be moved, so negative positions can be
// visible. GDI clips; only the source is cut to the image.
constexpr int64_t kDcStart = INT32_MIN;
constexpr int64_t kDcEnd = INT32_MAX;

}  // namespace

Image::Image() : data_(EmptyImageData()) {}

Image::Image(const Image& other) : data_(other.data_) { AddRef(data_); }

Image& Image::operator=(const Image& other) {
  AddRef(other.data_);  // before the release: assigning an image to itself keeps it
  ImageData* old = data_;
  data_ = other.data_;
  Release(old);
  return *this;
}

Image::~Image() { Release(data_); }

void Image::Clear() { Adopt(EmptyImageData()); }

void Image::Adopt(ImageData* data) {
  ImageData* old = data_;
  data_ = data;
  Release(old);
}

void Image::Reset(int32_t format, int32_t width, int32_t height, int32_t stride, void* pixels,
                  bool copy) {
  if ((format != kImageBgr && format != kImageBgra) || width < 0 || height < 0 || stride < 0) {
    throw base::core::Exception();
  }
  const int32_t row = DefaultStride(format, width);
  if (row < 0) throw base::core::Exception();
  if (stride == 0) stride = row;
  if (static_cast<int64_t>(stride) < static_cast<int64_t>(width) * BytesPerPixel(format)) {
    throw base::core::Exception();
  }
  const uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
  // Owned pixels are bounded like decoded ones; borrowed ones need only be addressable.
  if (bytes > (copy ? kMaxImageBytes : uint64_t{INT32_MAX})) throw base::core::Exception();
  ImageData* data = AllocateImageData(format, width, height, stride, copy);
  if (!data) throw base::core::Exception();
  if (!copy) {
    data->pixels = static_cast<uint8_t*>(pixels);
  } else if (pixels) {
    std::memcpy(data->pixels, pixels, static_cast<size_t>(bytes));
  }
  Adopt(data);
}

void Image::Draw(HDC dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy,
                 int32_t sw, int32_t sh) const {
  const int32_t width = data_->width;
  const int32_t height = data_->height;
  if (!ResolveSize(&sw, sx, width) || !ResolveSize(&sh, sy, height)) return;
  if (dw == 0 || dh == 0 || dw < -1 || dh < -1) return;
  // The source rectangle is drawn in its own size; only the part inside the image is drawn.
  if (!ClipAxis(&dx, &sx, &sw, kDcStart, kDcEnd, width) ||
      !ClipAxis(&dy, &sy, &sh, kDcStart, kDcEnd, height)) {
    return;
  }
  // What the copies below read lies inside the pixels.
  BAITWARD_DCHECK(sx >= 0 && sy >= 0 && sw <= width - sx && sh <= height - sy);
  const int32_t format = data_->format;
  const uint8_t* pixels = data_->pixels;
  const int32_t stride = data_->stride;
  if (format == kImageBgr) {
    BITMAPINFOHEADER header;
    if (stride == DefaultStride(format, width)) {
      header = TopDownHeader(width, height, 24);
      // The source y of this call counts from the bottom.
      if (SetDIBitsToDevice(dc, dx, dy, sw, sh, sx, height - sy - sh, 0, height, pixels,
                            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) != 0) {
        return;
      }
    } else {
      // A row length GDI cannot describe: one row at a time, each a bitmap of its own.
      header = TopDownHeader(width, 1, 24);
      bool drawn = true;
      for (int32_t y = 0; y < sh && drawn; ++y) {
        drawn = SetDIBitsToDevice(dc, dx, dy + y, sw, 1, sx, 0, 0, 1,
                                  pixels + static_cast<size_t>(sy + y) * stride,
                                  reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) != 0;
      }
      if (drawn) return;
    }
    throw base::core::Exception();
  }
  if (format != kImageBgra) throw base::core::Exception();

  const AlphaBlendApi::AlphaBlendFunction alphaBlend = AlphaBlendApi::Get().GetAlphaBlend();
  base::ScopedCreatedDC memory(CreateCompatibleDC(dc));
  if (!memory) throw base::core::Exception();
  BITMAPINFOHEADER sectionHeader = TopDownHeader(sw, sh, alphaBlend ? 32 : 24);
  void* bits = nullptr;
  base::ScopedBitmap section(CreateDIBSection(memory.Get(),
                                              reinterpret_cast<BITMAPINFO*>(&sectionHeader),
                                              DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || !bits) throw base::core::Exception();
  bool drawn = false;
  {
    base::ScopedSelectObject selected(memory.Get(), section.Get());
    if (!selected.Selected()) throw base::core::Exception();
    if (alphaBlend) {
      uint8_t* out = static_cast<uint8_t*>(bits);
      const size_t rowBytes = static_cast<size_t>(sw) * 4;
      for (int32_t y = 0; y < sh; ++y) {
        std::memcpy(out + y * rowBytes,
                    pixels + static_cast<size_t>(sy + y) * stride + static_cast<size_t>(sx) * 4,
                    rowBytes);
      }
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      drawn = alphaBlend(dc, dx, dy, sw, sh, memory.Get(), 0, 0, sw, sh, blend) != FALSE;
    } else if (BitBlt(memory.Get(), 0, 0, sw, sh, dc, dx, dy, SRCCOPY)) {
      GdiFlush();
      Image background;
      background.Reset(kImageBgr, sw, sh, DefaultStride(kImageBgr, sw), bits, false);
      BlendOnto(background, 0, 0, sw, sh, sx, sy, sw, sh);
      drawn = SetDIBitsToDevice(dc, dx, dy, sw, sh, 0, 0, 0, sh, bits,
                                reinterpret_cast<BITMAPINFO*>(&sectionHeader),
                                DIB_RGB_COLORS) != 0;
    }
  }
  if (!drawn) throw base::core::Exception();
}

void Image::DrawCentred(HDC dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                        int32_t sy, int32_t sw, int32_t sh) const {
  if (!ResolveSize(&sw, sx, data_->width) || !ResolveSize(&sh, sy, data_->height)) return;
  if (dw == -1) dw = sw;
  if (dh == -1) dh = sh;
  if (dw <= 0 || dh <= 0) return;
  CentreAxis(&dx, &dw, &sx, &sw);
  CentreAxis(&dy, &dh, &sy, &sh);
  Draw(dc, dx, dy, dw, dh, sx, sy, sw, sh);
}

void Image::BlendOnto(Image& target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                      int32_t sy, int32_t sw, int32_t sh) const {
  const int32_t targetFormat = target.GetFormat();
  if (targetFormat != kImageBgr && targetFormat != kImageBgra) return;
  if (data_->format != kImageBgr && data_->format != kImageBgra) return;
  if (!ResolveSize(&dw, dx, target.GetWidth()) || !ResolveSize(&dh, dy, target.GetHeight()) ||
      !ResolveSize(&sw, sx, data_->width) || !ResolveSize(&sh, sy, data_->height)) {
    return;
  }
  // At most dw x dh pixels, inside both images.
  int32_t n = std::min(sw, dw);
  int32_t rows = std::min(sh, dh);
  if (!ClipAxis(&dx, &sx, &n, 0, target.GetWidth(), data_->width) ||
      !ClipAxis(&dy, &sy, &rows, 0, target.GetHeight(), data_->height)) {
    return;
  }
  BAITWARD_DCHECK(sx >= 0 && sy >= 0 && n <= data_->width - sx && rows <= data_->height - sy);
  BAITWARD_DCHECK(dx >= 0 && dy >= 0 && n <= target.GetWidth() - dx &&
                  rows <= target.GetHeight() - dy);
  const int32_t targetStep = target.GetBytesPerPixel();
  const int32_t sourceStep = GetBytesPerPixel();
  const bool alpha = data_->format == kImageBgra;
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* t = target.GetPixels() + static_cast<size_t>(dy + y) * target.GetStride() +
                 static_cast<size_t>(dx) * targetStep;
    const uint8_t* s = data_->pixels + static_cast<size_t>(sy + y) * data_->stride +
                       static_cast<size_t>(sx) * sourceStep;
    for (int32_t x = 0; x < n; ++x, t += targetStep, s += sourceStep) {
      const unsigned inverted = alpha ? s[3] : 0;  // 0 opaque
      if (inverted == 0) {
        t[0] = s[0];
        t[1] = s[1];
        t[2] = s[2];
      } else {
        for (int c = 0; c < 3; ++c) {
          t[c] = static_cast<uint8_t>((t[c] * inverted + s[c] * (255 - inverted)) >> 8);
        }
      }
    }
  }
}

}  // namespace ui

// The toolkit's bitmap: a reference-counted block of 24-bit or 32-bit pixels (image_data.h),
// decoded from PNG data and drawn onto device contexts with alpha. Copies share the pixels
// (interlocked counts), so an Image may be copied to and released on any thread; drawing and
// decoding use only the calling thread's GDI objects. Pixels are never copied by a copy of the
// Image: writers (BlendOnto's target) change what every copy sees.
//
// Decoding never throws for bad data: malformed, truncated, unsupported or oversized PNG data
// leaves the image empty. GetPixels() == NULL is the test for an empty image.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"
#include "ui/image_data.h"

namespace ui {

class Image {
 public:
  Image();
  Image(const Image& other);
  Image& operator=(const Image& other);
  ~Image();

  // Back to the empty image.
  void Clear();

  // A new record of the format and size. stride 0 takes the default row length. With copy,
  // the pixels are allocated behind the record and stride x height bytes are copied from
  // pixels (left uninitialised when pixels is NULL); without, the image refers to the
  // caller's memory, which must outlive every copy. Throws base::core::Exception for an
  // unknown format, a negative size, a stride shorter than a row or a size that does not fit;
  // the old data is kept then.
  void Reset(int32_t format, int32_t width, int32_t height, int32_t stride, void* pixels,
             bool copy);

  int32_t GetWidth() const { return data_->width; }
  int32_t GetHeight() const { return data_->height; }
  int32_t GetStride() const { return data_->stride; }
  int32_t GetFormat() const { return data_->format; }
  uint8_t* GetPixels() const { return data_->pixels; }
  int32_t GetBytesPerPixel() const { return BytesPerPixel(data_->format); }

  // Clears the image and decodes the PNG block into it. Throws base::core::Exception only
  // when libpng cannot set up its reader.
  void LoadPng(const void* data, uint32_t size);

  // Clears the image, reads the whole file and decodes it. A file that cannot be opened
  // throws base::win32::Error; an unknown, empty or 4 GB size or a short read leaves the
  // image empty.
  void LoadFile(const wchar_t* path);

  // Draws the source rectangle (sx, sy, sw, sh) at (dx, dy) in its own size: dw and dh do not
  // scale it, a size of 0 draws nothing. -1 for sw or sh runs to the image's right or bottom
  // edge; other negative sizes draw nothing. The source rectangle is clipped to the image.
  // Throws base::core::Exception when something was to be drawn and could not be.
  void Draw(HDC dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy,
            int32_t sw, int32_t sh) const;

  // As Draw, but a source wider than dw shows its middle dw columns and a narrower one is
  // centred in dw; the same vertically. Halves round down.
  void DrawCentred(HDC dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                   int32_t sy, int32_t sw, int32_t sh) const;

  // Composites the source rectangle onto target (format 1 or 2) at (dx, dy), at most dw x dh
  // pixels; -1 runs dw, dh to the target's edges and sw, sh to this image's. Both rectangles
  // are clipped to their images. A source of format 2 is taken in the inverted-alpha
  // convention (no AlphaBlend); the target's fourth byte is left unchanged.
  void BlendOnto(Image& target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                 int32_t sy, int32_t sw, int32_t sh) const;

 private:
  // Takes data (refs 1) and releases the old record.
  void Adopt(ImageData* data);

  ImageData* data_;
};

}  // namespace ui

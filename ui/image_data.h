// The record behind ui::Image: a reference count, the pixel format, the size, the row length
// and the pixels. Images share one record; the last reference frees it. Owned pixels follow
// the record in the same allocation; otherwise `pixels` points at memory the caller keeps
// alive. The static empty record (refs 0, pixels NULL) is never counted or freed. The count
// changes with interlocked operations, so copies may live on different threads; the pixels
// themselves are not guarded.
//
// Alpha of format kImageBgra depends on the process's mode, fixed when the first image is
// decoded (see alpha_blend_api.h):
//  - AlphaBlend available: A is the opacity (255 opaque) and B, G, R are premultiplied by it;
//  - without it: the byte holds 255 - opacity (0 opaque), and B, G, R are not premultiplied.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"

namespace ui {

enum ImageFormat : int32_t {
  kImageEmpty = 0,  // only the empty image
  kImageBgr = 1,    // 3 bytes per pixel: B, G, R
  kImageBgra = 2,   // 4 bytes per pixel: B, G, R, A
};

struct ImageData {
  volatile LONG refs;  // 0 or less: the static empty image
  int32_t format;
  int32_t width;
  int32_t height;
  int32_t stride;  // bytes per row
  uint8_t* pixels;  // rows top-down
};

// Images come from the component's own resources, a few kilobytes each. The bound keeps a
// hostile header (libpng accepts up to 1,000,000 x 1,000,000 pixels) from taking a 32-bit
// process's address space: 64 MiB are 4096 x 4096 pixels of 4 bytes.
constexpr uint64_t kMaxImageBytes = 64ull * 1024 * 1024;

// Bytes per pixel of a format: 4 for kImageBgra, else 3.
inline int32_t BytesPerPixel(int32_t format) { return format == kImageBgra ? 4 : 3; }

// Row length of width pixels, rounded up to 4 bytes; -1 when it does not fit 32 bits.
int32_t DefaultStride(int32_t format, int32_t width);

// A new record with refs 1 and owned, uninitialised pixels of stride x height bytes behind it
// (with ownPixels), or with no pixels for the caller to point at; NULL when the size is
// negative, larger than kMaxImageBytes or cannot be allocated.
ImageData* AllocateImageData(int32_t format, int32_t width, int32_t height, int32_t stride,
                             bool ownPixels = true);
void FreeImageData(ImageData* data);

// The one empty record.
ImageData* EmptyImageData();

}  // namespace ui

/*
 * Allocates and frees image records, placing owned pixels in the same malloc block so that one
 * free returns both. A single static record stands for the empty image.
 */
#include "ui/image_data.h"

#include <cstdlib>

namespace ui {

namespace {

ImageData g_empty = {0, kImageEmpty, 0, 0, 0, nullptr};

}  // namespace

int32_t DefaultStride(int32_t format, int32_t width) {
  // Adding 3 and clearing the low two bits rounds up: 5 pixels of 3 bytes give 15, then 16. The
  // 64-bit sum lets an overlong row be detected instead of wrapping.
  const int64_t stride = (static_cast<int64_t>(width) * BytesPerPixel(format) + 3) & ~int64_t{3};
  return stride > INT32_MAX ? -1 : static_cast<int32_t>(stride);
}

ImageData* AllocateImageData(int32_t format, int32_t width, int32_t height, int32_t stride,
                             bool ownPixels) {
  if (width < 0 || height < 0 || stride < 0) return nullptr;
  const uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
  if (ownPixels && bytes > kMaxImageBytes) return nullptr;
  void* block = std::malloc(sizeof(ImageData) + (ownPixels ? static_cast<size_t>(bytes) : 0));
  if (!block) return nullptr;
  ImageData* data = static_cast<ImageData*>(block);
  data->refs = 1;
  data->format = format;
  data->width = width;
  data->height = height;
  data->stride = stride;
  data->pixels = ownPixels ? reinterpret_cast<uint8_t*>(data + 1) : nullptr;
  return data;
}

void FreeImageData(ImageData* data) {
  if (data && data != &g_empty) std::free(data);
}

ImageData* EmptyImageData() { return &g_empty; }

}  // namespace ui

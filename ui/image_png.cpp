// PNG decoding of ui::Image through libpng, and the file loader.
//
// libpng reports errors by longjmp to the setjmp of its read structure. The decoding step
// therefore runs in DecodeRows, a frame that holds no C++ object with a destructor, so that
// the jump skips nothing that must run; the read callback raises errors through libpng only
// and never throws.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/base/exception.h"
#include "foundation/base/scoped_handle.h"
#include "foundation/base/win32_error.h"
#include "ui/alpha_blend_api.h"
#include "ui/image.h"

namespace ui {

namespace {

struct MemoryReader {
  const uint8_t* data;
  uint32_t size;
  uint32_t offset;
};

// A read past the end is an error: a short copy would let libpng go on with garbage.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (!reader || !reader->data || count > reader->size - reader->offset) {
    png_error(png, "read past the end of the image data");
  }
  std::memcpy(out, reader->data + reader->offset, count);
  reader->offset += static_cast<uint32_t>(count);
}

// libpng's own handlers would write to the standard error stream of the mail client.
void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

// B, G, R become c * A >> 8 for every pixel that is not opaque.
void Premultiply(ImageData* image) {
  for (int32_t y = 0; y < image->height; ++y) {
    uint8_t* p = image->pixels + static_cast<size_t>(y) * image->stride;
    for (int32_t x = 0; x < image->width; ++x, p += 4) {
      const unsigned a = p[3];
      if (a < 255) {
        p[0] = static_cast<uint8_t>(p[0] * a >> 8);
        p[1] = static_cast<uint8_t>(p[1] * a >> 8);
        p[2] = static_cast<uint8_t>(p[2] * a >> 8);
      }
    }
  }
}

// Reads the header, sets the transformations and decodes every row into a new record. NULL for
// a libpng error, an unsupported colour type or a size that cannot be held. No C++ object with
// a destructor may live in this frame (see above).
ImageData* DecodeRows(png_structp png, png_infop info, MemoryReader* reader, bool premultiply) {
  ImageData* volatile result = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    FreeImageData(result);
    return nullptr;
  }
  png_set_read_fn(png, reader, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  int32_t format = kImageEmpty;
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
      format = kImageBgr;
      break;
    case PNG_COLOR_TYPE_RGB:
      format = kImageBgr;
      break;
    case PNG_COLOR_TYPE_PALETTE:
      png_set_palette_to_rgb(png);
      format = kImageBgr;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      format = kImageBgra;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      format = kImageBgra;
      break;
    default:
      return nullptr;
  }
  if (bitDepth == 16) png_set_strip_16(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(png);
    format = kImageBgra;
  }
  if (!premultiply) png_set_invert_alpha(png);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // libpng limits width and height to 1,000,000 each, so every product below fits 64 bits.
  const uint64_t rowBytes = png_get_rowbytes(png, info);
  const uint64_t pixelBytes = static_cast<uint64_t>(width) * BytesPerPixel(format);
  if (rowBytes != pixelBytes || width > INT32_MAX || height > INT32_MAX) return nullptr;
  const int32_t stride = DefaultStride(format, static_cast<int32_t>(width));
  if (stride < 0) return nullptr;
  result = AllocateImageData(format, static_cast<int32_t>(width), static_cast<int32_t>(height),
                             stride);
  if (!result) return nullptr;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, result->pixels + static_cast<size_t>(y) * stride, nullptr);
    }
  }
  // After the last pass, so that interlaced rows are multiplied once.
  if (format == kImageBgra && premultiply) Premultiply(result);
  return result;
}

}  // namespace

void Image::LoadPng(const void* data, uint32_t size) {
  Clear();
  const bool premultiply = UsesAlphaBlend();
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (!png) throw base::core::Exception();
  png_infop info = png_create_info_struct(png);
  ImageData* decoded = nullptr;
  if (info) {
    MemoryReader reader = {static_cast<const uint8_t*>(data), data ? size : 0, 0};
    decoded = DecodeRows(png, info, &reader, premultiply);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (decoded) Adopt(decoded);
}

void Image::LoadFile(const wchar_t* path) {
  Clear();
  base::ScopedKernelHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw base::win32::Error();
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 ||
      size.QuadPart >= (LONGLONG{1} << 32)) {
    return;
  }
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]);
  if (!buffer) return;
  DWORD read = 0;
  if (!ReadFile(file.Get(), buffer.get(), bytes, &read, nullptr) || read != bytes) return;
  LoadPng(buffer.get(), bytes);
}

}  // namespace ui

/*
 * Decodes PNG bytes from memory into opaque pixels and paints them. Decode runs libpng through
 * DecodeRgba, which pulls its input from a Reader, then blends the RGBA result over a background
 * colour. DecodeShared puts a locked cache in front of Decode, and Draw hands the pixels to GDI. A
 * failure at any decoding step ends in an image whose width is still 0, which Draw skips.
 */
#include "tests/support/report_library/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "tests/support/report_library/log_format.h"

namespace quorvane_stand_in {

namespace {

struct Reader {
  const png_byte* data;
  size_t size;
  size_t offset;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  // offset never passes size, so the subtraction cannot wrap, whereas offset + length could.
  // png_error does not return: it jumps back to the setjmp in DecodeRgba.
  if (length > reader->size - reader->offset) png_error(png, "PNG data cut short");
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
}

// libpng reports errors by longjmp: nothing with a destructor is made in this frame after the
// setjmp; rows lands in a vector the caller owns.
bool DecodeRgba(Reader* reader, std::vector<png_byte>* rgba, png_uint_32* width,
                png_uint_32* height) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  std::vector<png_bytep> rows;
  // Each later libpng error lands here, so this one branch frees both structs for all the reads
  // below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, reader, ReadBytes);
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  // Checked before the resize below, so a header claiming huge sides cannot ask for the memory: at
  // most 2048 * 2048 * 4 bytes, 16 MiB, are reserved.
  if (*width == 0 || *height == 0 || *width > PngImage::kMaxImageSide ||
      *height > PngImage::kMaxImageSide) {
    png_error(png, "image size out of bounds");
  }
  // These transforms bring every PNG colour type to 8-bit RGBA, the four bytes per pixel that the
  // buffer and row pointers assume. The filler gives images without alpha an opaque 0xFF and
  // leaves real alpha alone.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  rgba->resize(static_cast<size_t>(*width) * *height * 4);
  rows.resize(*height);
  for (png_uint_32 y = 0; y < *height; ++y) rows[y] = rgba->data() + static_cast<size_t>(y) * *width * 4;
  png_read_image(png, rows.data());
  // Reads the chunks after the pixels too, so data that breaks off there also counts as damaged.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

PngImage PngImage::Decode(const void* data, uint32_t size, COLORREF background) {
  PngImage image;
  // A PNG signature alone takes 8 bytes.
  if (data == nullptr || size < 8) return image;
  Reader reader{static_cast<const png_byte*>(data), size, 0};
  std::vector<png_byte> rgba;
  png_uint_32 width = 0, height = 0;
  if (!DecodeRgba(&reader, &rgba, &width, &height)) return image;
  image.width_ = static_cast<int>(width);
  image.height_ = static_cast<int>(height);
  image.pixels_.resize(static_cast<size_t>(width) * height);
  const unsigned br = GetRValue(background), bg = GetGValue(background), bb = GetBValue(background);
  for (size_t i = 0; i < image.pixels_.size(); ++i) {
    const png_byte* p = &rgba[i * 4];
    const unsigned a = p[3];
    // Weighted mean of pixel and background: black at alpha 128 over white gives (0 * 128 + 255 *
    // 127) / 255 = 127, and alpha 0 gives the background itself.
    const unsigned r = (p[0] * a + br * (255 - a)) / 255;
    const unsigned g = (p[1] * a + bg * (255 - a)) / 255;
    const unsigned b = (p[2] * a + bb * (255 - a)) / 255;
    image.pixels_[i] = (r << 16) | (g << 8) | b;
  }
  return image;
}

std::shared_ptr<const PngImage> PngImage::DecodeShared(const void* data, uint32_t size) {
  static std::mutex lock;
  static std::map<std::pair<uint32_t, uint32_t>, std::shared_ptr<const PngImage>> cache;
  // The background is not part of the key because this path always decodes over white.
  const std::pair<uint32_t, uint32_t> key(size, Crc32(data, size));
  {
    std::lock_guard<std::mutex> hold(lock);
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
  }
  // Decoding runs outside the lock so that other threads are not held up. Two threads may decode
  // the same bytes at once; emplace then keeps the first image, and the second caller still gets
  // its own equal copy.
  auto image = std::make_shared<const PngImage>(Decode(data, size, RGB(255, 255, 255)));
  std::lock_guard<std::mutex> hold(lock);
  // A full cache is emptied whole; images still in use live on through their shared_ptr.
  if (cache.size() >= kMaxCached) cache.clear();
  cache.emplace(key, image);
  return image;
}

void PngImage::Draw(HDC dc, int x, int y, int maxWidth, int maxHeight) const {
  if (Empty() || maxWidth <= 0 || maxHeight <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width_;
  // A negative height tells GDI that the rows run from the top down, as pixels_ stores them.
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int w = std::min(width_, maxWidth), h = std::min(height_, maxHeight);
  // A top-down DIB's source origin is its top left corner.
  StretchDIBits(dc, x, y, w, h, 0, 0, w, h, pixels_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace quorvane_stand_in

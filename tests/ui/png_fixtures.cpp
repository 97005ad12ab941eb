/*
 * Builds PNG files in memory in two ways. EncodePng packs plain samples into rows at the file's
 * bit depth and passes them to Write, where libpng encodes them and Append collects the bytes in a
 * vector. An error in libpng jumps back into Write, which returns false, and EncodePng then frees
 * libpng's structures and throws. PngHeaderOnly goes round libpng and puts its bytes together with
 * PngChunk.
 */
#include "tests/ui/png_fixtures.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <stdexcept>

namespace ui {
namespace testing {

namespace {

// A palette index counts as one channel. Every type not listed, RGB with alpha among them, gives
// 4.
int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// The io pointer is the output vector that Write handed to png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}
// There is nothing to flush, but the function has to be given: with null, libpng uses its own,
// which takes the io pointer for a FILE.
void Flush(png_structp) {}
// libpng requires that an error handler does not return, so this jumps to the setjmp in Write.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// The libpng calls, in a frame without C++ objects that have destructors (libpng reports
// errors by longjmp). Returns false on an error.
bool Write(png_structp png, png_infop info, const PngSpec* spec, png_bytepp rows,
           png_colorp palette, int paletteSize, png_bytep alpha, int alphaCount,
           png_color_16p key, std::vector<uint8_t>* out) {
  // Has to come before the calls below, as their errors land here a second time with a nonzero
  // value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, Append, Flush);
  png_set_IHDR(png, info, spec->width, spec->height, spec->bitDepth, spec->colourType,
               spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (paletteSize > 0) png_set_PLTE(png, info, palette, paletteSize);
  // A palette file brings alpha values for its entries, a gray or RGB file the key colour. Both
  // have to be set before png_write_info writes the chunks ahead of the image.
  if (alphaCount > 0 || key) png_set_tRNS(png, info, alpha, alphaCount, key);
  png_write_info(png, info);
  // Makes the seven passes of an interlaced file itself, so the rows are those of the full picture
  // in either case.
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngSpec& spec) {
  const int channels = Channels(spec.colourType);
  const size_t perRow = static_cast<size_t>(spec.width) * channels;
  if (spec.samples.size() != perRow * spec.height) throw std::runtime_error("sample count");
  // Rounds up to whole bytes: three 4-bit samples are 12 bits and take 2 bytes.
  const size_t rowBytes = (perRow * spec.bitDepth + 7) / 8;
  std::vector<std::vector<uint8_t>> rows(spec.height, std::vector<uint8_t>(rowBytes, 0));
  for (uint32_t y = 0; y < spec.height; ++y) {
    for (size_t i = 0; i < perRow; ++i) {
      const uint16_t v = spec.samples[y * perRow + i];
      if (spec.bitDepth == 16) {
        // PNG stores 16-bit samples with the high byte first.
        rows[y][2 * i] = static_cast<uint8_t>(v >> 8);
        rows[y][2 * i + 1] = static_cast<uint8_t>(v);
      } else if (spec.bitDepth == 8) {
        rows[y][i] = static_cast<uint8_t>(v);
      } else {
        const size_t bit = i * spec.bitDepth;
        // The first sample goes into the highest bits. At depth 2, sample 1 starts at bit 2 and is
        // shifted by 8 - 2 - 2 = 4, so the value 3 becomes 0x30. A value too large for the depth
        // would spill into its neighbour.
        rows[y][bit / 8] |= static_cast<uint8_t>(v << (8 - spec.bitDepth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> rowPointers;
  // These point into the rows, which must not be resized until Write is done.
  for (auto& row : rows) rowPointers.push_back(row.data());
  std::vector<png_color> palette;
  // An incomplete entry at the end is dropped: 7 bytes give two colours.
  for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
    palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
  }
  std::vector<uint8_t> alpha = spec.paletteAlpha;
  png_color_16 key = {};
  png_color_16p keyPointer = nullptr;
  // With 1 value the key is gray, with 3 it is RGB; any other count leaves the file without a key.
  if (spec.transparentKey.size() == 1) {
    key.gray = spec.transparentKey[0];
    keyPointer = &key;
  } else if (spec.transparentKey.size() == 3) {
    key.red = spec.transparentKey[0];
    key.green = spec.transparentKey[1];
    key.blue = spec.transparentKey[2];
    keyPointer = &key;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (!png) throw std::runtime_error("png_create_write_struct");
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> out;
  const bool written =
      info && Write(png, info, &spec, rowPointers.data(), palette.data(),
                    static_cast<int>(palette.size()), alpha.empty() ? nullptr : alpha.data(),
                    static_cast<int>(alpha.size()), keyPointer, &out);
  // Runs on success and failure alike, before the throw, so neither path leaks the structures.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) throw std::runtime_error("libpng refused the fixture");
  return out;
}

std::vector<uint8_t> PngChunk(const char type[4], const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk;
  // The length counts the data alone, without type and CRC, and is written high byte first like
  // the CRC.
  const uint32_t length = static_cast<uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(length >> shift));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length, hence the 4 bytes skipped.
  const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(crc >> shift));
  return chunk;
}

// The values go in unchecked, so a header may state sizes or types that EncodePng could not
// produce. The result is 33 bytes: 8 of signature and a chunk of 4 + 4 + 13 + 4.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height, int bitDepth,
                                   int colourType) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(v >> shift));
  }
  header.push_back(static_cast<uint8_t>(bitDepth));
  header.push_back(static_cast<uint8_t>(colourType));
  // Compression method, filter method and no interlacing complete the 13 bytes of the header.
  header.push_back(0);
  header.push_back(0);
  header.push_back(0);
  const std::vector<uint8_t> chunk = PngChunk("IHDR", header);
  file.insert(file.end(), chunk.begin(), chunk.end());
  return file;
}

}  // namespace testing
}  // namespace ui

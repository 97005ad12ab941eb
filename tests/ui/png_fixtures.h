// Small PNG files made by the tests themselves, so that each decoding case shows exactly the
// colour type, bit depth, transparency and interlacing it is about. Encoded with libpng's write
// side; every sample is given at the file's own bit depth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {
namespace testing {

struct PngSpec {
  uint32_t width = 0;
  uint32_t height = 0;
  int colourType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  // Samples row by row, one value per channel (a palette index, a gray level ...), at most
  // 16 bits each; packed into the file's rows at its depth.
  std::vector<uint16_t> samples;
  std::vector<uint8_t> palette;          // R, G, B per entry
  std::vector<uint8_t> paletteAlpha;     // tRNS of a palette file
  std::vector<uint16_t> transparentKey;  // tRNS of a gray (1 value) or RGB (3 values) file
};

// The encoded file; throws std::runtime_error when libpng refuses the description.
std::vector<uint8_t> EncodePng(const PngSpec& spec);

// The PNG chunk with type and data, its length and CRC filled in.
std::vector<uint8_t> PngChunk(const char type[4], const std::vector<uint8_t>& data);

// A file of a signature and an IHDR chunk only.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height, int bitDepth,
                                   int colourType);

}  // namespace testing
}  // namespace ui

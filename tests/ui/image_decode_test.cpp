// Decoding of PNG data into ui::Image in the run's alpha mode (premultiplied with AlphaBlend,
// inverted without), and the record's own operations: Reset, Clear and shared copies.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "foundation/base/exception.h"
#include "foundation/base/win32_error.h"
#include "tests/ui/graphics_mode.h"
#include "tests/ui/png_fixtures.h"
#include "ui/alpha_blend_api.h"
#include "ui/image.h"

using ui::Image;
using ui::testing::EncodePng;
using ui::testing::PngSpec;

namespace {

// Copies the picture row by row at width times bytes per pixel, leaving out any padding between
// the end of a row and the stride. Two images with different strides can therefore be compared,
// and the expected lists hold pixels alone: a row of 2 pixels in format 1 gives 6 bytes. An image
// of height 0 gives an empty vector.
std::vector<uint8_t> Bytes(const Image& image) {
  std::vector<uint8_t> out;
  const int32_t row = image.GetWidth() * image.GetBytesPerPixel();
  for (int32_t y = 0; y < image.GetHeight(); ++y) {
    const uint8_t* p = image.GetPixels() + y * image.GetStride();
    out.insert(out.end(), p, p + row);
  }
  return out;
}

PngSpec Spec(uint32_t width, uint32_t height, int colourType, int bitDepth,
             std::vector<uint16_t> samples) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colourType = colourType;
  spec.bitDepth = bitDepth;
  spec.samples = std::move(samples);
  return spec;
}

// One picture and its expected bytes in both alpha modes. An empty inverted list makes the test
// compare with premultiplied in either mode, so a format 2 case has to fill both lists.
struct DecodeCase {
  const char* what;
  PngSpec spec;
  int32_t format;
  std::vector<uint8_t> premultiplied;  // B, G, R (, A) with AlphaBlend
  std::vector<uint8_t> inverted;       // without it (the same for format 1)
};

std::vector<DecodeCase> DecodeCases() {
  std::vector<DecodeCase> cases;
  // 255 * 128 = 32640, and 32640 >> 8 is 127, where a division by 255 would give 128. The second
  // pixel pins the opaque case: scaling 30 by 255 >> 8 would give 29, so alpha 255 must leave the
  // colour alone. Without AlphaBlend the colour is unscaled and alpha is stored as 255 - 128 =
  // 127.
  cases.push_back({"RGBA: alpha 128 over colour 255 premultiplies to 127, opaque is kept",
                   Spec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {255, 255, 255, 128, 10, 20, 30, 255}),
                   2, {127, 127, 127, 128, 30, 20, 10, 255}, {255, 255, 255, 127, 30, 20, 10, 0}});
  cases.push_back({"RGB", Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 200, 100, 50}), 1,
                   {3, 2, 1, 50, 100, 200}, {}});
  PngSpec rgbKey = Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 200, 100, 50});
  rgbKey.transparentKey = {1, 2, 3};
  // The key pixel gets alpha 0. Premultiplied, that clears its colour as well; inverted, its bytes
  // 3, 2, 1 stay and the fourth becomes 255.
  cases.push_back({"RGB with tRNS becomes 32-bit, the key colour transparent", rgbKey, 2,
                   {0, 0, 0, 0, 50, 100, 200, 255}, {3, 2, 1, 255, 50, 100, 200, 0}});
  PngSpec palette = Spec(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
  palette.palette = {255, 0, 0, 0, 0, 255};
  cases.push_back({"palette", palette, 1, {0, 0, 255, 255, 0, 0}, {}});
  // Three indices of 4 bits fill one and a half bytes, so the row ends inside a byte and the
  // decoder has to unpack both halves.
  PngSpec palette4 = Spec(3, 1, PNG_COLOR_TYPE_PALETTE, 4, {1, 0, 1});
  palette4.palette = {255, 0, 0, 0, 0, 255};
  cases.push_back({"palette of 4 bits", palette4, 1, {255, 0, 0, 0, 0, 255, 255, 0, 0}, {}});
  // Starts from the 8-bit palette above. The alpha list runs parallel to the palette entries:
  // entry 0, red, gets 128 and so premultiplies to 127, while entry 1 stays opaque.
  PngSpec paletteAlpha = palette;
  paletteAlpha.paletteAlpha = {128, 255};
  cases.push_back({"palette with tRNS becomes 32-bit", paletteAlpha, 2,
                   {0, 0, 127, 128, 255, 0, 0, 255}, {0, 0, 255, 127, 255, 0, 0, 0}});
  cases.push_back({"gray", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x40, 0xC0}), 1,
                   {0x40, 0x40, 0x40, 0xC0, 0xC0, 0xC0}, {}});
  cases.push_back({"gray + alpha",
                   Spec(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0xFF, 0x80, 0x10, 0xFF}), 2,
                   {127, 127, 127, 128, 16, 16, 16, 255}, {255, 255, 255, 127, 16, 16, 16, 0}});
  cases.push_back({"gray of 1 bit expands to 0 and 255",
                   Spec(3, 1, PNG_COLOR_TYPE_GRAY, 1, {1, 0, 1}), 1,
                   {255, 255, 255, 0, 0, 0, 255, 255, 255}, {}});
  // Two bits have four levels, spread evenly over the byte in steps of 255 / 3 = 85, so 1 gives 85
  // and 2 gives 170.
  cases.push_back({"gray of 2 bits", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 2, {1, 2}), 1,
                   {85, 85, 85, 170, 170, 170}, {}});
  // The key is given in the picture's own depth: 0 means the 1-bit sample 0, not a level after
  // expansion. The black pixel becomes transparent and the white one stays opaque.
  PngSpec grayKey = Spec(2, 1, PNG_COLOR_TYPE_GRAY, 1, {1, 0});
  grayKey.transparentKey = {0};
  cases.push_back({"gray of 1 bit with tRNS becomes 32-bit", grayKey, 2,
                   {255, 255, 255, 255, 0, 0, 0, 0}, {255, 255, 255, 0, 0, 0, 0, 255}});
  // In the second pixel blue 0x9ABC is cut to 0x9A = 154 and alpha 0x8000 to 0x80 = 128.
  // Premultiplied, 154 * 128 >> 8 = 77 = 0x4D; inverted, the colour stays 0x9A and alpha becomes
  // 0x7F.
  cases.push_back({"16 bits per sample keep the high byte",
                   Spec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16,
                        {0xFFFF, 0, 0, 0xFFFF, 0x1234, 0x5678, 0x9ABC, 0x8000}),
                   2, {0, 0, 255, 255, 0x4D, 0x2B, 0x09, 0x80},
                   {0, 0, 255, 0, 0x9A, 0x56, 0x12, 0x7F}});
  return cases;
}

// An 8 x 8 RGBA picture with every alpha level class (opaque, clear, partial) on every row.
PngSpec Picture(bool interlaced) {
  PngSpec spec = Spec(8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, {});
  spec.interlaced = interlaced;
  for (uint16_t y = 0; y < 8; ++y) {
    for (uint16_t x = 0; x < 8; ++x) {
      // Red follows x, green follows y, and alpha rises by 4 per step from 0 at (0, 0) to 252 at
      // (7, 7). No two pixels share an alpha, so a pixel put in the wrong place shows up in a byte
      // comparison.
      spec.samples.insert(spec.samples.end(),
                          {static_cast<uint16_t>(x * 32 + 3), static_cast<uint16_t>(y * 32 + 5),
                           200, static_cast<uint16_t>((x * 8 + y) * 4)});
    }
  }
  return spec;
}

// Hands the whole buffer to LoadPng and returns the image. Undecodable data is reported by null
// pixels, not by an exception, so callers check GetPixels() before they rely on the content.
Image Decode(const std::vector<uint8_t>& file) {
  Image image;
  image.LoadPng(file.data(), static_cast<uint32_t>(file.size()));
  return image;
}

// Ties the mode that the run was started for to the mode the image code reports. If they differed,
// the tests below would pick their expected values for the wrong run and still look consistent.
TEST(ImageDecode, RunsInTheModeOfItsOverrides) {
  EXPECT_EQ(ui::testing::RunHasAlphaBlend(), ui::UsesAlphaBlend());
}

TEST(ImageDecode, ColourTypesGiveTheirFormatAndPixels) {
  const bool premultiplied = ui::UsesAlphaBlend();
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.what);
    const Image image = Decode(EncodePng(c.spec));
    ASSERT_NE(nullptr, image.GetPixels());
    EXPECT_EQ(c.format, image.GetFormat());
    EXPECT_EQ(static_cast<int32_t>(c.spec.width), image.GetWidth());
    EXPECT_EQ(static_cast<int32_t>(c.spec.height), image.GetHeight());
    EXPECT_EQ(ui::DefaultStride(c.format, image.GetWidth()), image.GetStride());
    EXPECT_EQ(c.format == 2 ? 4 : 3, image.GetBytesPerPixel());
    // The || binds tighter than the ?:, so the premultiplied list is taken with AlphaBlend or when
    // no inverted list was given. Both branches are lvalues of one type, so the reference binds to
    // the case's own vector without a copy.
    const std::vector<uint8_t>& expected =
        premultiplied || c.inverted.empty() ? c.premultiplied : c.inverted;
    EXPECT_EQ(expected, Bytes(image));
  }
}

// The two files hold the same samples and differ in the interlaced flag alone. The null checks
// come first because two failed decodes would both give no bytes and compare equal.
TEST(ImageDecode, InterlacedGivesTheSamePixelsAsPlain) {
  const Image plain = Decode(EncodePng(Picture(false)));
  const Image interlaced = Decode(EncodePng(Picture(true)));
  ASSERT_NE(nullptr, plain.GetPixels());
  ASSERT_NE(nullptr, interlaced.GetPixels());
  EXPECT_EQ(Bytes(plain), Bytes(interlaced));
}

// Bad data: each gives the empty image, quickly and without an abort.
TEST(ImageDecode, BadDataLeavesTheImageEmpty) {
  const std::vector<uint8_t> valid = EncodePng(Picture(false));
  struct BadCase {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<BadCase> cases;
  std::vector<uint8_t> badCrc = valid;
  // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so IHDR's data starts at
  // offset 16 and byte 20 is the first byte of the height.
  badCrc[20] ^= 0x01;  // inside IHDR's data: its CRC no longer matches
  cases.push_back({"IHDR with a bad CRC", badCrc});
  std::vector<uint8_t> badSignature = valid;
  badSignature[1] = 'Q';
  cases.push_back({"bad signature", badSignature});
  // 1,000,000 x 1,074 RGBA passes libpng's limits: 4,296,000,000 bytes wrap to about 1 MB
  // in 32 bits, so a size computed there would let the first row overrun the heap.
  std::vector<uint8_t> huge = ui::testing::PngHeaderOnly(1000000, 1074, 8, PNG_COLOR_TYPE_RGB_ALPHA);
  // One filter byte and 1,000,000 * 4 bytes of pixels make a complete first row. With real data in
  // IDAT, a decoder that accepted the size would go on to write that row.
  std::vector<uint8_t> row(1 + 4000000, 0);
  // compress needs room for the worst case and then stores the real length in packedSize, hence
  // the resize afterwards. Without it the chunk would carry unused bytes behind the zlib stream.
  uLongf packedSize = compressBound(static_cast<uLong>(row.size()));
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(Z_OK, compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size())));
  packed.resize(packedSize);
  for (const auto& chunk : {ui::testing::PngChunk("IDAT", packed), ui::testing::PngChunk("IEND", {})}) {
    huge.insert(huge.end(), chunk.begin(), chunk.end());
  }
  cases.push_back({"1,000,000 x 1,074 RGBA", huge});
  // These three fail on the header itself: PNG defines colour types 0, 2, 3, 4 and 6, forbids a
  // width of 0, and allows gray depths of 1, 2, 4, 8 and 16.
  cases.push_back({"colour type 5", ui::testing::PngHeaderOnly(4, 4, 8, 5)});
  cases.push_back({"width 0", ui::testing::PngHeaderOnly(0, 4, 8, PNG_COLOR_TYPE_RGB)});
  cases.push_back({"bit depth 3", ui::testing::PngHeaderOnly(4, 4, 3, PNG_COLOR_TYPE_GRAY)});
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    const Image image = Decode(c.bytes);
    EXPECT_EQ(nullptr, image.GetPixels());
    EXPECT_EQ(0, image.GetWidth());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
  // Starts from a loaded picture, so the null result after the first bad call shows that LoadPng
  // drops the old pixels and does not keep them on failure.
  Image image = Decode(valid);
  image.LoadPng(nullptr, 100);
  EXPECT_EQ(nullptr, image.GetPixels()) << "NULL data";
  image.LoadPng(valid.data(), 0);
  EXPECT_EQ(nullptr, image.GetPixels()) << "size 0";
}

// Cuts the file at each length up to 13 bytes short of the end, which removes IEND and at least
// one byte of the chunk before it. The full file is decoded first, since a file that failed whole
// would make the prefix checks pass for nothing. The bound adds 12 to size and so avoids an
// unsigned subtraction.
TEST(ImageDecode, EveryPrefixOfAValidFileIsEmpty) {
  const std::vector<uint8_t> valid = EncodePng(Picture(true));
  ASSERT_NE(nullptr, Decode(valid).GetPixels());
  // The last chunk (IEND, 12 bytes) is not needed for the pixels: shorter prefixes are.
  for (size_t size = 0; size + 12 < valid.size(); ++size) {
    // Each prefix in a block of its own, so that a read past it would be seen by the heap.
    std::vector<uint8_t> prefix(valid.begin(), valid.begin() + size);
    Image image;
    image.LoadPng(prefix.data(), static_cast<uint32_t>(size));
    EXPECT_EQ(nullptr, image.GetPixels()) << "prefix of " << size << " bytes";
  }
}

// Separates two outcomes: a file that can be opened but holds 0 bytes empties the image, while a
// missing file throws base::win32::Error. GetTempPathW returns a path ending in a backslash, so
// the names are appended directly.
TEST(ImageFile, LoadsAFileAndRejectsWhatCannotBeRead) {
  wchar_t folder[MAX_PATH];
  ASSERT_NE(0u, GetTempPathW(MAX_PATH, folder));
  const std::wstring path = std::wstring(folder) + L"baitward_image_test.png";
  const std::wstring emptyPath = std::wstring(folder) + L"baitward_image_empty.png";
  const std::vector<uint8_t> valid = EncodePng(Picture(false));
  for (const auto& [file, bytes] :
       {std::make_pair(path, valid), std::make_pair(emptyPath, std::vector<uint8_t>())}) {
    // Share mode 0 keeps the file exclusive while this handle is open, so it must be closed before
    // LoadFile can open the same path.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
  }
  Image image;
  image.LoadFile(path.c_str());
  EXPECT_EQ(Bytes(Decode(valid)), Bytes(image));
  image.LoadFile(emptyPath.c_str());
  EXPECT_EQ(nullptr, image.GetPixels()) << "a file of 0 bytes";
  EXPECT_THROW(image.LoadFile((std::wstring(folder) + L"no_such_image.png").c_str()),
               base::win32::Error);
  DeleteFileW(path.c_str());
  DeleteFileW(emptyPath.c_str());
}

TEST(ImageRecord, CopiesSharePixelsAndOutliveEachOther) {
  uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Image a;
  a.Reset(2, 2, 1, 0, pixels, true);
  EXPECT_NE(pixels, a.GetPixels()) << "copied behind the record";
  Image b(a);
  Image c;
  c = a;
  EXPECT_EQ(a.GetPixels(), b.GetPixels());
  EXPECT_EQ(a.GetPixels(), c.GetPixels());
  // Self-assignment must not release the shared pixels before taking them again; the memcmp below
  // would then read freed memory.
  c = c;
  a.Clear();
  EXPECT_EQ(nullptr, a.GetPixels());
  EXPECT_EQ(0, a.GetFormat());
  // With a cleared and b overwritten, c is the last holder of the copied block, and its bytes must
  // still be readable. Its stride of 8 comes from the requested 0: 2 pixels of 4 bytes.
  b = Image();
  ASSERT_NE(nullptr, c.GetPixels());
  EXPECT_EQ(0, std::memcmp(pixels, c.GetPixels(), 8));
  EXPECT_EQ(8, c.GetStride());

  Image borrowed;
  borrowed.Reset(1, 2, 2, 12, pixels, false);
  EXPECT_EQ(pixels, borrowed.GetPixels()) << "refers to the caller's memory";
  EXPECT_EQ(12, borrowed.GetStride());
}

// Tries shapes that must throw, some of them only because of arithmetic. A stride of 11 is one
// short of 4 * 3 bytes, 4096 * 4097 * 4 is 67,125,248 bytes, and 16 * 0x40000000 is 2^34, which
// would wrap to 0 in 32 bits. The unchanged pixel pointer and width show that Reset checks the
// shape before it touches the record.
TEST(ImageRecord, ResetRefusesBadShapesAndKeepsTheOldData) {
  uint8_t pixels[16] = {};
  struct ResetCase {
    const char* what;
    int32_t format, width, height, stride;
  };
  const ResetCase cases[] = {
      {"format 0", 0, 1, 1, 0},
      {"format 3", 3, 1, 1, 0},
      {"negative width", 1, -1, 1, 0},
      {"negative height", 2, 1, -2, 0},
      {"negative stride", 2, 1, 1, -4},
      {"stride below a row", 1, 4, 1, 11},
      {"row longer than 32 bits", 2, 0x7FFFFFFF, 1, 0},
      {"size over the bound", 2, 4096, 4097, 0},
      {"stride x height over 32 bits", 1, 3, 0x40000000, 16},
  };
  Image image;
  image.Reset(1, 1, 1, 0, pixels, true);
  const uint8_t* kept = image.GetPixels();
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(image.Reset(c.format, c.width, c.height, c.stride, nullptr, true),
                 base::core::Exception);
    EXPECT_EQ(kept, image.GetPixels());
    EXPECT_EQ(1, image.GetWidth());
  }
}

}  // namespace

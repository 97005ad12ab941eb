// Drawing ui::Image onto a device context: exact opaque pixels, alpha in the run's mode
// (AlphaBlend, or the software blend over a copy of the background), centring, clipping of the
// source to the image, and the software blend itself.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "foundation/base/exception.h"
#include "tests/ui/dib_surface.h"
#include "tests/ui/png_fixtures.h"
#include "ui/alpha_blend_api.h"
#include "ui/image.h"

using ui::Image;
using ui::testing::DibSurface;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey200 = RGB(200, 200, 200);

// An RGB image whose pixel (x, y) is RGB(x * 2 + 1, y * 3 + 2, 77).
Image Columns(int width, int height, int stride = 0) {
  Image image;
  image.Reset(1, width, height, stride, nullptr, true);
  for (int y = 0; y < height; ++y) {
    uint8_t* p = image.GetPixels() + y * image.GetStride();
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = 77;
      p[1] = static_cast<uint8_t>(y * 3 + 2);
      p[2] = static_cast<uint8_t>(x * 2 + 1);
    }
  }
  return image;
}

COLORREF ColumnsAt(int x, int y) { return RGB(x * 2 + 1, y * 3 + 2, 77); }

// A decoded RGBA PNG, so its pixels follow the run's alpha convention.
Image Rgba(uint32_t width, uint32_t height, const std::vector<uint16_t>& samples) {
  ui::testing::PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  spec.samples = samples;
  const std::vector<uint8_t> file = ui::testing::EncodePng(spec);
  Image image;
  image.LoadPng(file.data(), static_cast<uint32_t>(file.size()));
  return image;
}

TEST(ImageDraw, OpaqueRgbIsExactAndSubRectanglesCountFromTheTop) {
  DibSurface surface(40, 30, kWhite);
  const Image image = Columns(5, 4);
  image.Draw(surface.Dc(), 3, 2, 5, 4, 0, 0, -1, -1);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(ColumnsAt(x, y), surface.At(3 + x, 2 + y)) << x << "," << y;
  }
  EXPECT_EQ(kWhite, surface.At(2, 2));
  EXPECT_EQ(kWhite, surface.At(8, 2));
  EXPECT_EQ(kWhite, surface.At(3, 6));

  surface.Fill(kWhite);
  image.Draw(surface.Dc(), 20, 20, 2, 2, 1, 2, 2, 2);  // rows 2 and 3, columns 1 and 2
  EXPECT_EQ(ColumnsAt(1, 2), surface.At(20, 20));
  EXPECT_EQ(ColumnsAt(2, 3), surface.At(21, 21));
  EXPECT_EQ(kWhite, surface.At(22, 21));
  EXPECT_EQ(kWhite, surface.At(20, 22));
}

// A picture wholly outside the DC's surface is clipped by GDI: not a failure.
TEST(ImageDraw, OutsideTheSurfaceIsNoFailure) {
  DibSurface surface(10, 10, kWhite);
  const Image rgb = Columns(4, 4);
  const Image rgba = Rgba(1, 1, {1, 2, 3, 128});
  for (const POINT& at : {POINT{200, 5}, POINT{-50, -50}, POINT{5, 300}}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    EXPECT_NO_THROW(rgb.Draw(surface.Dc(), at.x, at.y, 4, 4, 0, 0, -1, -1));
    EXPECT_NO_THROW(rgba.Draw(surface.Dc(), at.x, at.y, 1, 1, 0, 0, -1, -1));
  }
  EXPECT_EQ(kWhite, surface.At(5, 5));
}

TEST(ImageDraw, RgbWithALongerStrideDrawsItsRows) {
  DibSurface surface(10, 10, kWhite);
  const Image image = Columns(3, 3, 16);
  image.Draw(surface.Dc(), 1, 1, 3, 3, 0, 1, -1, -1);
  EXPECT_EQ(ColumnsAt(0, 1), surface.At(1, 1));
  EXPECT_EQ(ColumnsAt(2, 2), surface.At(3, 2));
  EXPECT_EQ(kWhite, surface.At(1, 3));
}

TEST(ImageDraw, AlphaOverTheBackground) {
  const bool alphaBlend = ui::UsesAlphaBlend();
  struct AlphaCase {
    const char* what;
    std::vector<uint16_t> pixel;  // R, G, B, A
    COLORREF background;
    COLORREF withAlphaBlend;
    COLORREF inSoftware;
  };
  const AlphaCase cases[] = {
      {"opaque", {10, 20, 30, 255}, kGrey200, RGB(10, 20, 30), RGB(10, 20, 30)},
      {"transparent over 200", {90, 90, 90, 0}, kGrey200, kGrey200, RGB(199, 199, 199)},
      {"alpha 128 white over white", {255, 255, 255, 128}, kWhite, RGB(254, 254, 254),
       RGB(254, 254, 254)},
  };
  DibSurface surface(8, 8, kWhite);
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.what);
    surface.Fill(c.background);
    const Image image = Rgba(1, 1, c.pixel);
    ASSERT_EQ(2, image.GetFormat());
    image.Draw(surface.Dc(), 2, 3, 1, 1, 0, 0, -1, -1);
    EXPECT_EQ(alphaBlend ? c.withAlphaBlend : c.inSoftware, surface.At(2, 3));
    EXPECT_EQ(c.background, surface.At(3, 3));
  }
}

TEST(ImageDraw, CentredCutsOrCentres) {
  DibSurface surface(120, 60, kWhite);
  const Image narrow = Columns(48, 48);
  narrow.DrawCentred(surface.Dc(), 10, 5, 80, 48, 0, 0, -1, -1);
  EXPECT_EQ(kWhite, surface.At(10 + 15, 5));
  EXPECT_EQ(ColumnsAt(0, 0), surface.At(10 + 16, 5));
  EXPECT_EQ(ColumnsAt(47, 47), surface.At(10 + 16 + 47, 5 + 47));
  EXPECT_EQ(kWhite, surface.At(10 + 16 + 48, 5));

  surface.Fill(kWhite);
  const Image wide = Columns(100, 10);
  wide.DrawCentred(surface.Dc(), 10, 5, 80, 10, 0, 0, -1, -1);
  EXPECT_EQ(kWhite, surface.At(9, 5));
  EXPECT_EQ(ColumnsAt(10, 0), surface.At(10, 5));
  EXPECT_EQ(ColumnsAt(89, 9), surface.At(10 + 79, 5 + 9));
  EXPECT_EQ(kWhite, surface.At(10 + 80, 5));
}

TEST(ImageDraw, NothingToDrawIsQuiet) {
  DibSurface surface(8, 8, kWhite);
  const Image empty;
  EXPECT_NO_THROW(empty.Draw(surface.Dc(), 0, 0, 8, 8, 0, 0, -1, -1));
  EXPECT_NO_THROW(empty.DrawCentred(surface.Dc(), 0, 0, 8, 8, 0, 0, -1, -1));
  const Image image = Columns(4, 4);
  struct SizeCase {
    const char* what;
    int32_t dw, dh, sx, sy, sw, sh;
  };
  const SizeCase cases[] = {
      {"width 0", 0, 4, 0, 0, 4, 4},         {"source height 0", 4, 4, 0, 0, 4, 0},
      {"width -2", -2, 4, 0, 0, 4, 4},       {"source width -5", 4, 4, 0, 0, -5, 4},
      {"source right of the image", 4, 4, 4, 0, -1, -1},
      {"source above the image", 4, 4, 0, -9, 4, 4},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NO_THROW(image.Draw(surface.Dc(), 1, 1, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh));
    EXPECT_NO_THROW(image.DrawCentred(surface.Dc(), 1, 1, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) ASSERT_EQ(kWhite, surface.At(x, y)) << x << "," << y;
    }
  }
}

// Pixels that end where a no-access page begins: any read past the image faults.
class GuardedPixels {
 public:
  explicit GuardedPixels(size_t bytes) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page_ = info.dwPageSize;
    base_ = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
    data_ = base_ + page_ - bytes;
  }
  ~GuardedPixels() { VirtualFree(base_, 0, MEM_RELEASE); }
  uint8_t* Data() const { return data_; }

 private:
  size_t page_ = 0;
  uint8_t* base_ = nullptr;
  uint8_t* data_ = nullptr;
};

TEST(ImageDraw, SourceRectanglesAreClippedToThePixels) {
  DibSurface surface(40, 40, kWhite);
  for (int32_t format : {1, 2}) {
    SCOPED_TRACE(format);
    const int32_t stride = ui::DefaultStride(format, 4);
    GuardedPixels guarded(static_cast<size_t>(stride) * 4);
    std::memset(guarded.Data(), 0, static_cast<size_t>(stride) * 4);  // black, opaque
    Image image;
    image.Reset(format, 4, 4, stride, guarded.Data(), false);
    if (format == 2 && ui::UsesAlphaBlend()) {
      for (int i = 3; i < stride * 4; i += 4) guarded.Data()[i] = 255;  // opaque
    }
    surface.Fill(kWhite);
    image.Draw(surface.Dc(), 10, 10, 20, 20, 2, 2, 20, 20);
    EXPECT_EQ(RGB(0, 0, 0), surface.At(11, 11));
    EXPECT_EQ(kWhite, surface.At(12, 11)) << "only 2 columns are left";
    EXPECT_EQ(kWhite, surface.At(11, 12)) << "only 2 rows are left";
    surface.Fill(kWhite);
    image.Draw(surface.Dc(), 10, 10, 20, 20, -3, -1, 10, 10);
    EXPECT_EQ(kWhite, surface.At(12, 10)) << "the part left of the image is not drawn";
    EXPECT_EQ(RGB(0, 0, 0), surface.At(13, 11));
    EXPECT_EQ(RGB(0, 0, 0), surface.At(16, 14));
    EXPECT_EQ(kWhite, surface.At(17, 14));
    EXPECT_EQ(kWhite, surface.At(16, 15));
  }
}

TEST(ImageBlend, BlendsInvertedAlphaAndStaysInsideBothImages) {
  // Source in the inverted convention: 0 opaque, 255 clear, 127 about half.
  uint8_t sourcePixels[16] = {10, 20, 30, 0, 90, 90, 90, 255, 255, 255, 255, 127, 1, 2, 3, 0};
  Image source;
  source.Reset(2, 2, 2, 0, sourcePixels, true);
  for (int32_t targetFormat : {1, 2}) {
    SCOPED_TRACE(targetFormat);
    const int32_t stride = ui::DefaultStride(targetFormat, 3);
    GuardedPixels guarded(static_cast<size_t>(stride) * 3);
    uint8_t* t = guarded.Data();
    std::memset(t, 200, static_cast<size_t>(stride) * 3);
    Image target;
    target.Reset(targetFormat, 3, 3, stride, t, false);
    const int bpp = target.GetBytesPerPixel();
    source.BlendOnto(target, 0, 0, -1, -1, 0, 0, -1, -1);
    EXPECT_EQ(10, t[0]);
    EXPECT_EQ(30, t[2]);
    EXPECT_EQ(199, t[bpp]) << "clear over 200";
    EXPECT_EQ((200 * 127 + 255 * 128) >> 8, t[stride]) << "half over 200";
    EXPECT_EQ(1, t[stride + bpp]);
    if (bpp == 4) {
      EXPECT_EQ(200, t[3]) << "the target's fourth byte is kept";
    }
    EXPECT_EQ(200, t[2 * bpp]) << "column 2 is outside the source";
    // At the target's corner only one pixel fits; far outside nothing does.
    source.BlendOnto(target, 2, 2, -1, -1, 0, 0, -1, -1);
    EXPECT_EQ(10, t[2 * stride + 2 * bpp]);
    source.BlendOnto(target, 2, 2, 5, 5, 0, 0, 9, 9);
    source.BlendOnto(target, -1, -1, 3, 3, 0, 0, 2, 2);
    EXPECT_EQ(1, t[0]) << "the source's last pixel at the target's first";
    source.BlendOnto(target, 5, 5, -1, -1, 0, 0, -1, -1);
    source.BlendOnto(target, 0, 0, 1, 1, 0, 0, 2, 2);
    EXPECT_EQ(10, t[0]) << "at most dw x dh pixels";
    EXPECT_EQ(199, t[bpp]) << "unchanged since the first blend";
  }
}

}  // namespace

// Drawing ui::Image onto a device context, into a memory DC and into a real window: exact
// opaque pixels, alpha in the run's mode (AlphaBlend, or the software blend over a copy of the
// background), centring, clipping of the source to the image, and the software blend itself.
// Each window case leaves a screenshot, named with the run's mode.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/exception.h"
#include "tests/ui/dib_surface.h"
#include "tests/ui/draw_target.h"
#include "tests/ui/png_fixtures.h"
#include "ui/alpha_blend_api.h"
#include "ui/image.h"

using ui::Image;
using ui::testing::DibSurface;
using ui::testing::DrawTarget;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey200 = RGB(200, 200, 200);

// An RGB image whose pixel (x, y) is RGB(x * 2 + 1, y * 3 + 2, 77).
Image Columns(int width, int height, int stride = 0) {
  Image image;
  // With no source pixels and the last argument true, Reset provides memory of its own, which the
  // loop then fills. A stride of 0 asks for the default one.
  image.Reset(1, width, height, stride, nullptr, true);
  for (int y = 0; y < height; ++y) {
    uint8_t* p = image.GetPixels() + y * image.GetStride();
    for (int x = 0; x < width; ++x, p += 3) {
      // Bytes are stored as B, G, R, so the constant 77 goes first. Rows are addressed through the
      // stride, which keeps padding out of the pattern.
      p[0] = 77;
      p[1] = static_cast<uint8_t>(y * 3 + 2);
      p[2] = static_cast<uint8_t>(x * 2 + 1);
    }
  }
  return image;
}

// Gives the screen colour expected for pixel (x, y) of a Columns image and has to match its
// formula. Each value must fit a byte, which holds up to x = 127 and y = 84; the largest used are
// 99 and 47.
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

// Pixels that end where a no-access page begins: any read past the image faults.
class GuardedPixels {
 public:
  // Commits two pages, locks the second, and places the data so that its last byte is the last of
  // the first page. The size must not exceed one page, or Data() would point before the block.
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
  // MEM_RELEASE takes the address VirtualAlloc returned and a size of 0, which is why base_ is
  // kept apart from data_. An image that borrows Data() has to be done with it before this runs.
  ~GuardedPixels() { VirtualFree(base_, 0, MEM_RELEASE); }
  uint8_t* Data() const { return data_; }

 private:
  size_t page_ = 0;
  uint8_t* base_ = nullptr;
  uint8_t* data_ = nullptr;
};


// Runs each test against the kind of target given by the parameter. SetUp makes a fresh 160 x 100
// target, Paint and At forward to it, and TearDown saves what the test last painted.
class ImageDraw : public ::testing::TestWithParam<DrawTarget::Kind> {
 protected:
  void SetUp() override { target_ = DrawTarget::Make(GetParam(), 160, 100); }
  void TearDown() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("image_draw_") + info->name() + "_" + ui::testing::RunModeName();
    // The name of a parameterised test holds a slash before its parameter, which would act as a
    // folder separator in a file name.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    target_->Save(name);
  }
  void Paint(COLORREF background, const std::function<void(HDC)>& draw) {
    target_->Paint(background, draw);
  }
  COLORREF At(int x, int y) const { return target_->At(x, y); }

  std::unique_ptr<DrawTarget> target_;
};

// A source extent of -1 takes the rest of the image, so the first call draws all 5 x 4 pixels. The
// second starts at source (1, 2), and the rows count from the top although bitmaps are often
// stored bottom-up. White just outside each rectangle shows that nothing spills over.
TEST_P(ImageDraw, OpaqueRgbIsExactAndSubRectanglesCountFromTheTop) {
  const Image image = Columns(5, 4);
  Paint(kWhite, [&](HDC dc) {
    image.Draw(dc, 3, 2, 5, 4, 0, 0, -1, -1);
    image.Draw(dc, 20, 20, 2, 2, 1, 2, 2, 2);  // rows 2 and 3, columns 1 and 2
  });
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(ColumnsAt(x, y), At(3 + x, 2 + y)) << x << "," << y;
  }
  EXPECT_EQ(kWhite, At(2, 2));
  EXPECT_EQ(kWhite, At(8, 2));
  EXPECT_EQ(kWhite, At(3, 6));
  EXPECT_EQ(ColumnsAt(1, 2), At(20, 20));
  EXPECT_EQ(ColumnsAt(2, 3), At(21, 21));
  EXPECT_EQ(kWhite, At(22, 21));
  EXPECT_EQ(kWhite, At(20, 22));
}

// A picture wholly outside the DC's surface is clipped by GDI: not a failure.
TEST_P(ImageDraw, OutsideTheSurfaceIsNoFailure) {
  const Image rgb = Columns(4, 4);
  const Image rgba = Rgba(1, 1, {1, 2, 3, 128});
  // The points lie right of, above and left of, and below the 160 x 100 target. Both formats are
  // drawn at each, and a later pixel check shows the surface untouched.
  for (const POINT& at : {POINT{400, 5}, POINT{-50, -50}, POINT{5, 300}}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    EXPECT_NO_THROW(Paint(kWhite, [&](HDC dc) {
      rgb.Draw(dc, at.x, at.y, 4, 4, 0, 0, -1, -1);
      rgba.Draw(dc, at.x, at.y, 1, 1, 0, 0, -1, -1);
    }));
    EXPECT_EQ(kWhite, At(5, 5));
  }
}

// With a moved origin (double buffers, a parent's background) negative positions are visible.
TEST_P(ImageDraw, NegativePositionsShowWhenTheOriginMoves) {
  const Image rgb = Columns(4, 4);
  const Image rgba = Rgba(2, 1, {10, 20, 30, 255, 10, 20, 30, 255});
  Paint(kWhite, [&](HDC dc) {
    POINT old;
    // With the origin at (10, 10), the position (-3, -2) lands on (7, 8) and (20, -1) on (30, 9).
    // The old origin is put back so that later work on the DC uses unshifted coordinates.
    SetViewportOrgEx(dc, 10, 10, &old);
    rgb.Draw(dc, -3, -2, 4, 4, 0, 0, -1, -1);
    rgba.Draw(dc, 20, -1, 2, 1, 0, 0, -1, -1);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
  });
  EXPECT_EQ(ColumnsAt(0, 0), At(7, 8));
  EXPECT_EQ(ColumnsAt(3, 3), At(10, 11));
  EXPECT_EQ(kWhite, At(11, 11));
  EXPECT_EQ(RGB(10, 20, 30), At(30, 9));
  EXPECT_EQ(RGB(10, 20, 30), At(31, 9));
  EXPECT_EQ(kWhite, At(32, 9));
}

// Each row has 9 bytes of pixels in a stride of 16, so reading rows without the stride would shift
// them. The source starts at row 1, which leaves 2 of the 3 requested rows, and the third target
// row stays white.
TEST_P(ImageDraw, RgbWithALongerStrideDrawsItsRows) {
  const Image image = Columns(3, 3, 16);
  Paint(kWhite, [&](HDC dc) { image.Draw(dc, 1, 1, 3, 3, 0, 1, -1, -1); });
  EXPECT_EQ(ColumnsAt(0, 1), At(1, 1));
  EXPECT_EQ(ColumnsAt(2, 2), At(3, 2));
  EXPECT_EQ(kWhite, At(1, 3));
}

TEST_P(ImageDraw, AlphaOverTheBackground) {
  const bool alphaBlend = ui::UsesAlphaBlend();
  struct AlphaCase {
    const char* what;
    std::vector<uint16_t> pixel;  // R, G, B, A
    COLORREF background;
    COLORREF withAlphaBlend;
    COLORREF inSoftware;
  };
  // The software blend weighs by 255 but shifts by 8, so a clear pixel darkens the background
  // slightly: 200 * 255 >> 8 = 199, where AlphaBlend leaves 200. Half white over white is 255 *
  // 127 + 255 * 128 = 65025, and >> 8 gives 254. The opaque case must be exact in both modes.
  const AlphaCase cases[] = {
      {"opaque", {10, 20, 30, 255}, kGrey200, RGB(10, 20, 30), RGB(10, 20, 30)},
      {"transparent over 200", {90, 90, 90, 0}, kGrey200, kGrey200, RGB(199, 199, 199)},
      {"alpha 128 white over white", {255, 255, 255, 128}, kWhite, RGB(254, 254, 254),
       RGB(254, 254, 254)},
  };
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Image image = Rgba(1, 1, c.pixel);
    ASSERT_EQ(2, image.GetFormat());
    Paint(c.background, [&](HDC dc) { image.Draw(dc, 2, 3, 1, 1, 0, 0, -1, -1); });
    EXPECT_EQ(alphaBlend ? c.withAlphaBlend : c.inSoftware, At(2, 3));
    EXPECT_EQ(c.background, At(3, 3));
  }
}

// A picture 48 wide in a box of 80 leaves (80 - 48) / 2 = 16 blank columns on each side. One 100
// wide loses (100 - 80) / 2 = 10 columns on each side, so its columns 10 to 89 are shown.
TEST_P(ImageDraw, CentredCutsOrCentres) {
  const Image narrow = Columns(48, 48);
  const Image wide = Columns(100, 10);
  Paint(kWhite, [&](HDC dc) {
    narrow.DrawCentred(dc, 10, 5, 80, 48, 0, 0, -1, -1);
    wide.DrawCentred(dc, 10, 60, 80, 10, 0, 0, -1, -1);
  });
  EXPECT_EQ(kWhite, At(10 + 15, 5));
  EXPECT_EQ(ColumnsAt(0, 0), At(10 + 16, 5));
  EXPECT_EQ(ColumnsAt(47, 47), At(10 + 16 + 47, 5 + 47));
  EXPECT_EQ(kWhite, At(10 + 16 + 48, 5));
  EXPECT_EQ(kWhite, At(9, 60));
  EXPECT_EQ(ColumnsAt(10, 0), At(10, 60));
  EXPECT_EQ(ColumnsAt(89, 9), At(10 + 79, 60 + 9));
  EXPECT_EQ(kWhite, At(10 + 80, 60));
}

TEST_P(ImageDraw, NothingToDrawIsQuiet) {
  const Image empty;
  const Image image = Columns(4, 4);
  struct SizeCase {
    const char* what;
    int32_t dw, dh, sx, sy, sw, sh;
  };
  // The extents must come out as nothing to draw, not as an error. Negative values other than -1
  // count as empty, and a source at x = 4 of a 4-wide image has no columns left, even with -1.
  const SizeCase cases[] = {
      {"width 0", 0, 4, 0, 0, 4, 4},         {"source height 0", 4, 4, 0, 0, 4, 0},
      {"width -2", -2, 4, 0, 0, 4, 4},       {"source width -5", 4, 4, 0, 0, -5, 4},
      {"source right of the image", 4, 4, 4, 0, -1, -1},
      {"source above the image", 4, 4, 0, -9, 4, 4},
  };
  EXPECT_NO_THROW(Paint(kWhite, [&](HDC dc) {
    empty.Draw(dc, 0, 0, 8, 8, 0, 0, -1, -1);
    empty.DrawCentred(dc, 0, 0, 8, 8, 0, 0, -1, -1);
    for (const SizeCase& c : cases) {
      image.Draw(dc, 1, 1, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh);
      image.DrawCentred(dc, 1, 1, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh);
    }
  }));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(kWhite, At(x, y)) << x << "," << y;
  }
}

TEST_P(ImageDraw, SourceRectanglesAreClippedToThePixels) {
  for (int32_t format : {1, 2}) {
    SCOPED_TRACE(format);
    const int32_t stride = ui::DefaultStride(format, 4);
    GuardedPixels guarded(static_cast<size_t>(stride) * 4);
    std::memset(guarded.Data(), 0, static_cast<size_t>(stride) * 4);  // black, opaque
    // Zero in the fourth byte means opaque in the inverted convention but clear in the
    // premultiplied one, so with AlphaBlend it has to be set to 255 for the pixels to come out
    // black.
    if (format == 2 && ui::UsesAlphaBlend()) {
      for (int i = 3; i < stride * 4; i += 4) guarded.Data()[i] = 255;  // opaque
    }
    Image image;
    // The image borrows the guarded memory, so a read past its last row hits the locked page. It
    // is declared after the guard and is therefore destroyed before it.
    image.Reset(format, 4, 4, stride, guarded.Data(), false);
    Paint(kWhite, [&](HDC dc) {
      image.Draw(dc, 10, 10, 20, 20, 2, 2, 20, 20);
      // Source column 0 lies 3 columns and row 0 one row inside the requested rectangle, so the
      // image appears from (43, 11) to (46, 14). Clipping must move the target along with the
      // source, or the picture would start at (40, 10).
      image.Draw(dc, 40, 10, 20, 20, -3, -1, 10, 10);
    });
    EXPECT_EQ(RGB(0, 0, 0), At(11, 11));
    EXPECT_EQ(kWhite, At(12, 11)) << "only 2 columns are left";
    EXPECT_EQ(kWhite, At(11, 12)) << "only 2 rows are left";
    EXPECT_EQ(kWhite, At(42, 10)) << "the part left of the image is not drawn";
    EXPECT_EQ(RGB(0, 0, 0), At(43, 11));
    EXPECT_EQ(RGB(0, 0, 0), At(46, 14));
    EXPECT_EQ(kWhite, At(47, 14));
    EXPECT_EQ(kWhite, At(46, 15));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ImageDraw,
                         ::testing::Values(DrawTarget::Kind::kMemory, DrawTarget::Kind::kWindow),
                         [](const ::testing::TestParamInfo<DrawTarget::Kind>& info) {
                           return std::string(info.param == DrawTarget::Kind::kMemory ? "Memory"
                                                                                      : "Window");
                         });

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
    // Target bytes start at 200. The opaque source pixel is copied exactly, the clear one gives
    // 200 * 255 >> 8 = 199, and the half one gives (25400 + 32640) >> 8 = 226.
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
    // The target position (-1, -1) cuts off the source's first row and column, so its pixel (1,
    // 1), whose first byte is 1, lands on the target's (0, 0).
    source.BlendOnto(target, -1, -1, 3, 3, 0, 0, 2, 2);
    EXPECT_EQ(1, t[0]) << "the source's last pixel at the target's first";
    source.BlendOnto(target, 5, 5, -1, -1, 0, 0, -1, -1);
    // The target extent of 1 x 1 limits the 2 x 2 source to its first pixel. A second blend of the
    // clear pixel would turn the neighbour's 199 into 198, so the unchanged value shows it was not
    // touched.
    source.BlendOnto(target, 0, 0, 1, 1, 0, 0, 2, 2);
    EXPECT_EQ(10, t[0]) << "at most dw x dh pixels";
    EXPECT_EQ(199, t[bpp]) << "unchanged since the first blend";
  }
}

}  // namespace

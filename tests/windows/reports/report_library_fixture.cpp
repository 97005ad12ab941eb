/*
 * Makes striped PNG images in memory with libpng, and sets up and takes down the library, sink and
 * factory around a test. TearDown undoes SetUp in reverse: kept windows go first, then the
 * factory, and then the count of live objects must be zero.
 */
#include "tests/windows/reports/report_library_fixture.h"

#include <png.h>

#include <csetjmp>

namespace quorvane_stand_in {
namespace testing {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The caller owns both out and row because libpng reports an error by longjmp, which runs no
// destructors; a vector created in here after setjmp could leak.
bool Encode(int width, int height, const std::vector<COLORREF>& bands, std::vector<uint8_t>* out,
            std::vector<png_byte>* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, Append, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Scales the row to a band by integer division. With height 10 and 3 bands, rows 0 to 3 take
    // band 0, rows 4 to 6 band 1 and rows 7 to 9 band 2. The list of bands must not be empty.
    const COLORREF c = bands[static_cast<size_t>(y) * bands.size() / height];
    for (int x = 0; x < width; ++x) {
      (*row)[x * 3] = GetRValue(c);
      (*row)[x * 3 + 1] = GetGValue(c);
      (*row)[x * 3 + 2] = GetBValue(c);
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> StripedPng(int width, int height, const std::vector<COLORREF>& bands) {
  std::vector<uint8_t> out;
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (!Encode(width, height, bands, &out, &row)) out.clear();
  return out;
}

void ReportLibraryTest::SetUp() {
  library_ = std::make_unique<ReportLibraryStandIn>(
      ReportLibraryStandIn::Load(ReportLibraryStandIn::PathBesideProgram()));
  ASSERT_TRUE(library_->IsLoaded());
  control().ClearLog();
  control().ClearBreaches();
  control().ClearFaults();
  sink_ = std::make_unique<RecordingSink>(&control());
  factory_ = library_->CreateEntry()(windows::kReportFactoryArgument);
  ASSERT_NE(factory_, nullptr);
  factory_->SetEventSink(sink_.get());
}

void ReportLibraryTest::TearDown() {
  // TearDown runs even when SetUp stopped at a failed load, and then there is no control to ask.
  if (library_ == nullptr || !library_->IsLoaded()) return;
  for (const auto& release : releases_) release();
  if (factory_ != nullptr) {
    // The sink is detached before the factory's Release, so that the factory no longer points to
    // it.
    factory_->SetEventSink(nullptr);
    factory_->Release();
  }
  control().ClearFaults();
  control().SetModalScript({});
  EXPECT_THAT(control().LiveObjects(), ::testing::IsEmpty());
  if (expect_no_breaches_) {
    EXPECT_THAT(control().Breaches(), ::testing::IsEmpty());
  }
}

}  // namespace testing
}  // namespace quorvane_stand_in

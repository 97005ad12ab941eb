// Each dependency as the component will use it, under Wine.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

// GeoIP.h brings in winsock2.h, which must come before windows.h.
#include <GeoIP.h>
#include <md5.h>
#include <png.h>

#include "foundation/base/module_path.h"
#include "foundation/base/platform.h"

namespace {

// ModuleFilePath hands over an array that the caller must release with delete[], so the text is
// copied first. On failure the result is empty.
std::string CompanionPath(const char* name) {
  char* path = nullptr;
  if (!base::ModuleFilePath(&path, name)) return std::string();
  std::string result(path);
  delete[] path;
  return result;
}

// A 2x1 RGBA image: one opaque red pixel, one half-transparent blue one.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

struct MemoryReader {
  const unsigned char* data;
  size_t size;
  size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // offset never passes size, so the subtraction cannot wrap. png_error does not return: it jumps
  // back to the setjmp in the test, and the copy below is not reached.
  if (length > reader->size - reader->offset) png_error(png, "read past the end");
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
}

}  // namespace

TEST(DependenciesTest, SqliteLoadsFromTheComponentFolder) {
  const std::string path = CompanionPath("sqlite3.dll");
  ASSERT_FALSE(path.empty());
  HMODULE sqlite = LoadLibraryA(path.c_str());
  ASSERT_NE(nullptr, sqlite) << path << " error " << GetLastError();
  using VersionFn = const char* (*)();
  auto version = base::platform::ResolveProc<VersionFn>(sqlite, "sqlite3_libversion");
  ASSERT_NE(nullptr, version);
  EXPECT_EQ('3', version()[0]);
  FreeLibrary(sqlite);
}

TEST(DependenciesTest, PngDecodesFromMemory) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, png);
  png_infop info = png_create_info_struct(png);
  ASSERT_NE(nullptr, info);
  MemoryReader reader{kTinyPng, sizeof(kTinyPng), 0};
  // row and reader are declared before setjmp, so a jump back from libpng does not skip the
  // destructor of an object created after it.
  std::vector<unsigned char> row;
  png_uint_32 width = 0, height = 0;
  // setjmp returns 0 on the direct call and a nonzero value when libpng jumps here after an error.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    FAIL() << "libpng reported an error";
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
  png_set_bgr(png);
  // This applies the BGR request to the image info and has to come before png_get_rowbytes, which
  // then gives the size of a converted row: 2 pixels of 4 bytes, 8 in all.
  png_read_update_info(png, info);
  row.resize(png_get_rowbytes(png, info));
  png_bytep rows[] = {row.data()};
  png_read_rows(png, rows, nullptr, 1);
  png_destroy_read_struct(&png, &info, nullptr);

  EXPECT_EQ(2u, width);
  EXPECT_EQ(1u, height);
  ASSERT_EQ(8u, row.size());
  const unsigned char expected[] = {0, 0, 255, 255, 255, 0, 0, 128};  // BGRA
  EXPECT_EQ(0, std::memcmp(expected, row.data(), 8));
}

TEST(DependenciesTest, GeoIpLooksUpAnAddressLiteral) {
  const std::string path = CompanionPath("GeoIP.dat");
  GeoIP* geo = GeoIP_open(path.c_str(), GEOIP_MEMORY_CACHE);
  ASSERT_NE(nullptr, geo) << path;
  // The function takes a host name, but an address in dotted form needs no DNS query, so the
  // result rests on the data file alone.
  const char* code = GeoIP_country_code_by_name(geo, "8.8.8.8");
  ASSERT_NE(nullptr, code);
  EXPECT_STREQ("US", code);
  // A loopback address belongs to no country, and the lookup reports that with a null pointer.
  EXPECT_EQ(nullptr, GeoIP_country_code_by_name(geo, "127.0.0.1"));
  GeoIP_delete(geo);
}

TEST(DependenciesTest, Md5OfAbcThroughLibmd) {
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const unsigned char*>("abc"), 3);
  // The length covers 32 hex digits and the terminating NUL. MD5End finishes the hash and writes
  // the digits in one step.
  char digest[MD5_DIGEST_STRING_LENGTH];
  MD5End(&context, digest);
  EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", digest);
}

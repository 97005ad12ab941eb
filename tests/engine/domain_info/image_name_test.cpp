/*
 * Checks how a country code becomes the name of a flag image, with a numeric id as fallback when
 * no flag fits. Each row is judged twice, by the name or id that comes back and by a look-up in
 * the running program's resources.
 */
#include "engine/domain_info/image_name.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The test program carries the component's images: a flag per two-letter code and image 304.
TEST(ImageNameTest, FlagOfACountryCodeOrTheFallback) {
  struct Case {
    const char* what;
    const wchar_t* code;
    const wchar_t* name;  // null: image 304
  } cases[] = {
      {"a flag the component has", L"DE", L"DE"},
      {"lower case finds it and is kept", L"us", L"us"},
      {"no image of its own", L"XX", nullptr},
      {"GeoIP's unknown country", L"--", nullptr},
      {"a \"#\" number names an image id, not a country", L"#304", nullptr},
      {"empty", L"", nullptr},
      {"null", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const ImageName image = FlagImageName(c.code);
    if (c.name == nullptr) {
      EXPECT_TRUE(image.IsId()) << c.what;
      EXPECT_EQ(kNoFlagImageId, image.GetId()) << c.what;
    } else {
      EXPECT_FALSE(image.IsId()) << c.what;
      EXPECT_STREQ(c.name, image.Get()) << c.what;
    }
    // The fallback rows run this look-up too, so Get() must yield something FindResourceW accepts
    // for an id as well as for a text.
    EXPECT_NE(nullptr, FindResourceW(GetModuleHandleW(nullptr), image.Get(), L"IMAGE"))
        << c.what << ": the name finds an image";
  }
  EXPECT_TRUE(ImageName().IsEmpty());
}

}  // namespace
}  // namespace engine

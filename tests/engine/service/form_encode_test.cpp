// Form encoding of request values.
#include "engine/service/form_encode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::FormEncode;

// The value is a std::string so that a row can contain a NUL byte; the encoder goes by the length.
struct EncodeCase {
  const char* what;
  std::string value;
  const char* prefix;
  std::string encoded;
};

const EncodeCase kCases[] = {
    {"blank, ampersand and dot", "a b&c.d", "", "a+b%26c%2ed"},
    {"a version text", "1.2.0.7", "", "1%2e2%2e0%2e7"},
    {"letters and digits stay", "AZaz09", "", "AZaz09"},
    {"punctuation is encoded", "-_:~+=%", "", "%2d%5f%3a%7e%2b%3d%25"},
    {"CR LF, NUL and bytes of 128 or more", std::string("\r\n\0\x80\xff", 5), "",
     "%0d%0a%00%80%ff"},
    {"empty value", "", "", ""},
    {"prefix goes first, unencoded", "x y", "a=", "a=x+y"},
    {"NULL prefix is none", "q", nullptr, "q"},
};

TEST(FormEncodeTest, EncodesEveryByteClass) {
  for (const EncodeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The length goes in as the size of the value and comes back as the size of the encoded text,
    // without the closing 0: "a b&c.d" goes in as 7 and returns as 11.
    int32_t length = static_cast<int32_t>(c.value.size());
    // The caller owns the returned array and must free it with delete[].
    std::unique_ptr<char[]> out(FormEncode(c.value.data(), &length, c.prefix));
    ASSERT_TRUE(out);
    EXPECT_EQ(std::string(out.get()), c.encoded);
    EXPECT_EQ(length, static_cast<int32_t>(c.encoded.size()));
  }
}

TEST(FormEncodeTest, RefusesWhatItCannotEncode) {
  struct Bad {
    const char* what;
    const char* value;
    int32_t length;
  };
  const Bad kBad[] = {
      {"NULL value", nullptr, 3},
      {"negative length", "abc", -1},
      {"a result past 2 GB", "abc", 0x7FFFFFF0},
  };
  for (const Bad& c : kBad) {
    SCOPED_TRACE(c.what);
    // The huge length has to be refused before the value is read, since "abc" is only 4 bytes long
    // with its terminator.
    int32_t length = c.length;
    EXPECT_EQ(FormEncode(c.value, &length, ""), nullptr);
    // A refusal leaves the caller's length untouched.
    EXPECT_EQ(length, c.length);
  }
  EXPECT_EQ(FormEncode("abc", nullptr, ""), nullptr);
}

}  // namespace

#include <cstring>
#include <string>
#include <vector>

#include "tests/storage/sqlite_wrapper/wrapper_test_support.h"

namespace wrapper_test {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes AllValues(int repeat) {
  Bytes bytes;
  for (int r = 0; r < repeat; ++r)
    for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<unsigned char>(v));
  return bytes;
}

TEST(BinaryTest, EncodedTextIsSqlSafeAndDecodesToTheBytes) {
  const Bytes cases[] = {
      {},
      {0},
      {1, 2, 40},
      Bytes(1000, 0),
      Bytes(777, 39),
      AllValues(1),
      AllValues(9),
  };
  for (const Bytes& input : cases) {
    SCOPED_TRACE(input.size());
    CppSQLite3Binary encoder;
    encoder.setBinary(input.data(), static_cast<int>(input.size()));
    const std::string text = reinterpret_cast<const char*>(encoder.getEncoded());
    EXPECT_EQ(text.find('\''), std::string::npos);
    EXPECT_FALSE(text.empty());

    CppSQLite3Binary decoder;
    decoder.setEncoded(reinterpret_cast<const unsigned char*>(text.c_str()));
    ASSERT_EQ(decoder.getBinaryLength(), static_cast<int>(input.size()));
    const unsigned char* bytes = decoder.getBinary();
    EXPECT_EQ(Bytes(bytes, bytes + input.size()), input);
  }
}

TEST(BinaryTest, OffsetAvoidsEscapesAndEmptyInputIsX) {
  CppSQLite3Binary binary;
  const unsigned char bytes[] = {1, 2, 40};
  binary.setBinary(bytes, 3);
  // Offsets 1 and 2 would need escapes; 3 needs none.
  EXPECT_STREQ(reinterpret_cast<const char*>(binary.getEncoded()), "\x03\xfe\xff\x25");
  binary.setBinary(bytes, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(binary.getEncoded()), "x");
}

TEST(BinaryTest, MalformedEscapeCannotBeDecoded) {
  const char* const texts[] = {"\x05\x01\x09", "\x05\x01", ""};
  for (const char* text : texts) {
    CppSQLite3Binary binary;
    binary.setEncoded(reinterpret_cast<const unsigned char*>(text));
    EXPECT_EQ(FailureOf([&] { binary.getBinary(); }), WrapperFailure("Cannot decode binary"));
  }
}

TEST(BinaryTest, ImpossibleBufferSizeIsRefused) {
  CppSQLite3Binary binary;
  EXPECT_EQ(FailureOf([&] { binary.allocBuffer(-1); }), WrapperFailure("Cannot allocate memory"));
  EXPECT_EQ(FailureOf([&] { binary.allocBuffer(0x7fffffff); }),
            WrapperFailure("Cannot allocate memory"));
}

}  // namespace
}  // namespace wrapper_test

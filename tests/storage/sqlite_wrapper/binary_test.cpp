/*
 * Checks the text form that CppSQLite3Binary gives to bytes so that they can stand inside a quoted
 * SQL string. Bytes go in through setBinary and come out as text from getEncoded; setEncoded and
 * getBinary take the way back, usually in a second object so that nothing left over from encoding
 * can help. The remaining tests cover malformed text, texts longer than the encoder would make,
 * and refused buffer sizes.
 */
#include <malloc.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "tests/storage/sqlite_wrapper/wrapper_test_support.h"

namespace storage {

namespace wrapper_test {
namespace {

using Bytes = std::vector<unsigned char>;

// With all 256 values present, whatever offset is subtracted, some byte lands on 0, 1 and 39, so
// these inputs can't be encoded without escapes.
Bytes AllValues(int repeat) {
  Bytes bytes;
  for (int r = 0; r < repeat; ++r)
    for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<unsigned char>(v));
  return bytes;
}

TEST(BinaryTest, EncodedTextIsSqlSafeAndDecodesToTheBytes) {
  // 39 is the apostrophe's code, so the 777-byte case would end a SQL string at its first
  // character if it passed through unencoded.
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
    // Reading the result as a C string is part of the check: a zero byte inside it would cut the
    // text short and show below as a wrong length.
    const std::string text = reinterpret_cast<const char*>(encoder.getEncoded());
    EXPECT_EQ(text.find('\''), std::string::npos);
    EXPECT_FALSE(text.empty());

    CppSQLite3Binary decoder;
    decoder.setEncoded(reinterpret_cast<const unsigned char*>(text.c_str()));
    // Fatal on purpose, since the comparison below reads input.size() bytes from the decoder's
    // buffer.
    ASSERT_EQ(decoder.getBinaryLength(), static_cast<int>(input.size()));
    const unsigned char* bytes = decoder.getBinary();
    EXPECT_EQ(Bytes(bytes, bytes + input.size()), input);
  }
}

// The first character is the offset, and each later one is a byte minus that offset, modulo 256:
// with 3, the bytes 1, 2 and 40 become 0xfe, 0xff and 0x25. Offset 1 would give 0, 1 and 39, and
// offset 2 would turn the byte 2 into 0.
TEST(BinaryTest, OffsetAvoidsEscapesAndEmptyInputIsX) {
  CppSQLite3Binary binary;
  const unsigned char bytes[] = {1, 2, 40};
  binary.setBinary(bytes, 3);
  // Offsets 1 and 2 would need escapes; 3 needs none.
  EXPECT_STREQ(reinterpret_cast<const char*>(binary.getEncoded()), "\x03\xfe\xff\x25");
  // Empty input still gives a non-empty text; the empty text itself is refused by the decoder, as
  // the next test shows.
  binary.setBinary(bytes, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(binary.getEncoded()), "x");
}

TEST(BinaryTest, MalformedEscapeCannotBeDecoded) {
  // In turn: an escape followed by a character that completes none, an escape cut off by the end
  // of the text, and a text without even an offset.
  const char* const texts[] = {"\x05\x01\x09", "\x05\x01", ""};
  for (const char* text : texts) {
    CppSQLite3Binary binary;
    binary.setEncoded(reinterpret_cast<const unsigned char*>(text));
    EXPECT_EQ(FailureOf([&] { binary.getBinary(); }), WrapperFailure("Cannot decode binary"));
  }
}

// A text from elsewhere may be longer than its bytes' own encoding would be (here: raw
// apostrophes, which decode all the same): encoding the decoded bytes again needs more room
// than the text had, and must not write past it.
TEST(BinaryTest, ReencodingADecodedTextStaysInItsBuffer) {
  // The values 0 and 1 are left out because they would end the string and start an escape. Adding
  // the offset 5 to 2..255 yields every byte except 5 and 6, so any offset the encoder picks still
  // hits an escape in each repeat; with 5 again, byte 44 becomes 39.
  const int kRepeat = 1000;
  std::string text(1, '\x05');
  for (int r = 0; r < kRepeat; ++r)
    for (int d = 2; d < 256; ++d) text += static_cast<char>(d);
  // With a null block pointer HeapValidate walks the whole heap, so it can notice damage next to
  // the buffer. Checking before and after getEncoded ties any damage to that call.
  const HANDLE crtHeap = reinterpret_cast<HANDLE>(_get_heap_handle());

  CppSQLite3Binary binary;
  binary.setEncoded(reinterpret_cast<const unsigned char*>(text.c_str()));
  ASSERT_EQ(binary.getBinaryLength(), 254 * kRepeat);
  // Copied before getEncoded runs, so the final comparison doesn't depend on what the object's
  // buffer holds by then.
  const Bytes decoded(binary.getBinary(), binary.getBinary() + 254 * kRepeat);
  ASSERT_TRUE(HeapValidate(crtHeap, 0, nullptr));
  const std::string encoded = reinterpret_cast<const char*>(binary.getEncoded());
  ASSERT_TRUE(HeapValidate(crtHeap, 0, nullptr));
  EXPECT_GT(encoded.size(), text.size());

  CppSQLite3Binary check;
  check.setEncoded(reinterpret_cast<const unsigned char*>(encoded.c_str()));
  ASSERT_EQ(check.getBinaryLength(), 254 * kRepeat);
  EXPECT_EQ(Bytes(check.getBinary(), check.getBinary() + 254 * kRepeat), decoded);
}

TEST(BinaryTest, ImpossibleBufferSizeIsRefused) {
  CppSQLite3Binary binary;
  EXPECT_EQ(FailureOf([&] { binary.allocBuffer(-1); }), WrapperFailure("Cannot allocate memory"));
  // This is the largest int, so adding any room for the encoding to it in an int would overflow.
  EXPECT_EQ(FailureOf([&] { binary.allocBuffer(0x7fffffff); }),
            WrapperFailure("Cannot allocate memory"));
}

}  // namespace
}  // namespace wrapper_test

}  // namespace storage

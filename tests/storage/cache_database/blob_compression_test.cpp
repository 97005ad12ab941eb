/*
 * Tests CompressText and DecompressText against each other and against zlib itself. Compress and
 * Expand wrap the two pointer-based calls, while Noise and Xmlish supply repeatable text that
 * packs badly or well. Streams go both ways: zlib's own uncompress must read what CompressText
 * writes, and DecompressText must read what compress2 writes at other levels. The remaining tests
 * feed in empty, damaged, foreign and shortened input and expect either the empty text or an
 * error.
 */
#include "storage/cache_database/blob_compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace storage {

namespace {

using Bytes = std::vector<unsigned char>;

// The text goes in as a character pointer without a length, so test inputs must not contain a null
// byte. The output array belongs to the caller and is freed after copying.
Bytes Compress(const std::string& text) {
  const char* chars = text.c_str();
  unsigned char* out = nullptr;
  unsigned int length = 0;
  EXPECT_EQ(0, CompressText(&chars, &out, &length));
  Bytes bytes(out, out + length);
  delete[] out;
  return bytes;
}

// Hands back the result code unchecked so that tests can expect failures. The text is copied by
// its reported length, so a wrong length shows up in comparisons.
int Expand(const Bytes& bytes, std::string* text) {
  const unsigned char* data = bytes.data();
  unsigned int length = static_cast<unsigned int>(bytes.size());
  base::RefStringA out;
  const int result = DecompressText(&data, &length, &out);
  text->assign(out.GetString(), static_cast<size_t>(out.GetLength()));
  return result;
}

// Deterministic bytes of every value 1..255 (no terminator inside), so the text does not
// compress much and has characters above 127.
std::string Noise(size_t length, uint32_t seed) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on every run. Seed 7
    // becomes 3429651764; its upper half is 52332, the remainder by 255 is 57, and the byte is 58.
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>(1 + (seed >> 16) % 255);
  }
  return text;
}

std::string Xmlish(size_t length) {
  std::string text;
  const std::string piece =
      "<whois><owner>M\xFCller & S\xF6hne</owner><country>DE</country></whois>";
  while (text.size() < length) text += piece;
  // Cuts the last piece to the exact length, possibly in the middle of a tag.
  text.resize(length);
  return text;
}

}  // namespace

TEST(BlobCompressionTest, EmptyTextIsTheEightByteStream) {
  const Bytes expected = {0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(expected, Compress(""));
  std::string text = "left over";
  EXPECT_EQ(0, Expand(expected, &text));
  EXPECT_EQ("", text);
}

TEST(BlobCompressionTest, TextsSurviveTheRoundTrip) {
  const std::string cases[] = {
      "a",
      "sixteen chars!!!",                  // fills the 16-byte step exactly
      "thirty-two characters, exactly!!",  // two full steps
      "<advancedinfo domain=\"example.com\"/>",
      Xmlish(3000),
      Noise(3000, 7),
      Noise(20000, 11),  // barely compressible: one deflate call must still finish
  };
  for (const std::string& original : cases) {
    const Bytes stream = Compress(original);
    // Fatal, because the next checks index the first two bytes.
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(0x78, stream[0]);
    EXPECT_EQ(0xDA, stream[1]);
    // Any zlib reader takes the stream.
    std::vector<unsigned char> plain(original.size() + 1);
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    uLongf plainLength = static_cast<uLongf>(plain.size());
    ASSERT_EQ(Z_OK, uncompress(plain.data(), &plainLength, stream.data(),
                               static_cast<uLong>(stream.size())));
    EXPECT_EQ(original, std::string(plain.begin(), plain.begin() + plainLength));
    std::string text;
    EXPECT_EQ(0, Expand(stream, &text)) << original.size();
    EXPECT_EQ(original, text) << original.size();
  }
}

TEST(BlobCompressionTest, ExpandsStreamsWrittenAtOtherLevels) {
  const std::string original = Xmlish(3000);
  // zlib's second header byte varies with the level, so a reader that insisted on 0xDA would fail
  // here.
  for (int level : {1, 6}) {
    Bytes stream(compressBound(static_cast<uLong>(original.size())));
    uLongf length = static_cast<uLongf>(stream.size());
    ASSERT_EQ(Z_OK,
              compress2(stream.data(), &length, reinterpret_cast<const Bytef*>(original.data()),
                        static_cast<uLong>(original.size()), level));
    stream.resize(length);
    std::string text;
    EXPECT_EQ(0, Expand(stream, &text)) << level;
    EXPECT_EQ(original, text) << level;
  }
}

TEST(BlobCompressionTest, EmptyInputIsTheEmptyText) {
  base::RefStringA out;
  out = "stale";
  // Zero bytes are not a valid zlib stream, so this case needs an answer of its own, and the old
  // content of out must go.
  const unsigned char* data = nullptr;
  unsigned int length = 0;
  EXPECT_EQ(0, DecompressText(&data, &length, &out));
  EXPECT_EQ(0, out.GetLength());
}

TEST(BlobCompressionTest, DamagedChecksumIsADataError) {
  for (const std::string& original : {std::string(), std::string("short"), Noise(3000, 3)}) {
    Bytes stream = Compress(original);
    // The last byte belongs to the checksum at the end of the stream, so the packed data stays
    // intact and just the final comparison can fail.
    stream.back() ^= 0x01;
    std::string text;
    EXPECT_EQ(Z_DATA_ERROR, Expand(stream, &text)) << original.size();
  }
}

TEST(BlobCompressionTest, BytesThatAreNoZlibStreamAreADataError) {
  std::string text;
  // The first two bytes, 0x3C and 0x78, make 15480, which is not a multiple of 31 as a zlib header
  // must be.
  EXPECT_EQ(Z_DATA_ERROR, Expand(Bytes{'<', 'x', 'm', 'l', '>'}, &text));
}

TEST(BlobCompressionTest, EveryCutShortStreamFails) {
  for (const std::string& original : {std::string(), Xmlish(3000), Noise(200, 5)}) {
    const Bytes stream = Compress(original);
    // Starts at one byte, since zero bytes count as the empty text and succeed.
    for (size_t kept = 1; kept < stream.size(); ++kept) {
      std::string text;
      EXPECT_NE(0, Expand(Bytes(stream.begin(), stream.begin() + kept), &text))
          << original.size() << " bytes cut to " << kept << " of " << stream.size();
    }
  }
}

}  // namespace storage

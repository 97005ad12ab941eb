/*
 * Checks an AES class in two forms: an object whose key is set before single blocks pass through
 * it, and static buffer calls that take the key along with the data. Published vectors fix the
 * expected results for both. The later tests use the block form or those vectors to judge what a
 * refused key length leaves behind, how a short last block is filled, and how many bytes the
 * buffer calls may write.
 */
#include "foundation/base/aes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/foundation/base/test_hex.h"

using base::Aes;
using test_hex::Bytes;
using test_hex::Hex;

namespace {

const char kPlain[] = "00112233445566778899aabbccddeeff";

// The bytes count up from 0, so Key(16) is 00 01 up to 0f, and a longer key starts with the same
// bytes as a shorter one.
std::vector<uint8_t> Key(int length) {
  std::vector<uint8_t> key(length);
  for (int i = 0; i < length; ++i) key[i] = static_cast<uint8_t>(i);
  return key;
}

}  // namespace

// FIPS-197 appendix B and the three examples of appendix C.
TEST(AesTest, PublishedVectorsForEveryKeySize) {
  const struct {
    std::vector<uint8_t> key;
    std::string plain;
    const char* cipher;
  } cases[] = {
      {Bytes("2b7e151628aed2a6abf7158809cf4f3c"), "3243f6a8885a308d313198a2e0370734",
       "3925841d02dc09fbdc118597196a0b32"},
      {Key(16), kPlain, "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {Key(24), kPlain, "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {Key(32), kPlain, "8ea2b7ca516745bfeafc49904b496089"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cipher);
    const int keyLength = static_cast<int>(c.key.size());
    const std::vector<uint8_t> plain = Bytes(c.plain);
    uint8_t out[16], back[16];
    Aes aes;
    ASSERT_EQ(0, aes.SetKey(c.key.data(), keyLength));
    aes.EncryptBlock(plain.data(), out);
    EXPECT_EQ(c.cipher, Hex(out, 16));
    // The object still holds the key set for enciphering, so it is keyed again for the other
    // direction before DecryptBlock.
    ASSERT_EQ(0, aes.SetDecryptKey(c.key.data(), keyLength));
    aes.DecryptBlock(out, back);
    EXPECT_EQ(c.plain, Hex(back, 16));

    EXPECT_EQ(16u, Aes::EncryptBuffer(plain.data(), 16, c.key.data(), keyLength, out, 16));
    EXPECT_EQ(c.cipher, Hex(out, 16));
    EXPECT_EQ(16u, Aes::DecryptBuffer(out, 16, c.key.data(), keyLength, back, 16));
    EXPECT_EQ(c.plain, Hex(back, 16));
  }
}

TEST(AesTest, BadKeyLengthLeavesTheScheduleAlone) {
  // Only the first 16 of these 32 bytes go into the good key, which makes it equal to Key(16) and
  // the expected cipher text that of the 128-bit vector.
  const std::vector<uint8_t> key = Key(32), plain = Bytes(kPlain);
  Aes aes;
  ASSERT_EQ(0, aes.SetKey(key.data(), 16));
  // The value 33 is one more than the bytes behind the pointer, so the length has to be refused
  // before the key is read.
  for (int bad : {0, 8, 15, 17, 31, 33}) {
    EXPECT_EQ(-1, aes.SetKey(key.data(), bad));
    EXPECT_EQ(-1, aes.SetDecryptKey(key.data(), bad));
  }
  uint8_t out[16];
  aes.EncryptBlock(plain.data(), out);
  EXPECT_EQ("69c4e0d86a7b0430d8cdb78070b4c55a", Hex(out, 16));

  uint8_t buffer[16];
  std::fill(buffer, buffer + 16, 0xEE);
  // The static form has no status code: a refused key length shows as 0 bytes written and an
  // untouched output.
  EXPECT_EQ(0u, Aes::EncryptBuffer(plain.data(), 16, key.data(), 20, buffer, 16));
  EXPECT_EQ(0xEE, buffer[0]);
}

TEST(AesTest, BufferFillsAShortLastBlockWithZeros) {
  const std::vector<uint8_t> key = Key(16);
  std::vector<uint8_t> in(17);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(0xA0 + i);
  uint8_t out[32];
  ASSERT_EQ(32u, Aes::EncryptBuffer(in.data(), 17, key.data(), 16, out, 32));

  Aes aes;
  aes.SetKey(key.data(), 16);
  // The 17th input byte, 0xB0, is followed by 15 zeros from the initializer. Enciphering this
  // block alone must equal the second output block, which also shows that blocks do not depend on
  // each other.
  uint8_t block[16] = {in[16]}, expected[16];
  aes.EncryptBlock(block, expected);
  EXPECT_EQ(Hex(expected, 16), Hex(out + 16, 16));

  uint8_t back[32];
  ASSERT_EQ(32u, Aes::DecryptBuffer(out, 32, key.data(), 16, back, 32));
  // The input length is not stored in the output: deciphering gives all 32 bytes, the 17 of the
  // input (34 digits) and 15 zeros (30 digits).
  EXPECT_EQ(Hex(in.data(), 17) + std::string(30, '0'), Hex(back, 32));
}

TEST(AesTest, BufferWritesOnlyWholeBlocksThatFit) {
  const std::vector<uint8_t> key = Key(16);
  const std::vector<uint8_t> in(40, 0x5A);
  const struct {
    uint32_t inLength, outSize, written;
  } cases[] = {
      {40, 16, 16},  // only the first block is enciphered
      {40, 20, 16},  // the next block would not fit
      {17, 20, 16},
      {17, 15, 0},
      {0, 64, 0},
      {40, 64, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inLength << " into " << c.outSize);
    std::vector<uint8_t> out(c.outSize + 8, 0xEE);  // a guard zone after outSize
    for (auto run : {&Aes::EncryptBuffer, &Aes::DecryptBuffer}) {
      std::fill(out.begin(), out.end(), 0xEE);
      EXPECT_EQ(c.written, run(in.data(), c.inLength, key.data(), 16, out.data(), c.outSize));
      // The scan starts at the written count, not at outSize. For 40 into 20 the bytes 16 to 19
      // must therefore stay untouched as well as the guard zone.
      EXPECT_TRUE(std::all_of(out.begin() + c.written, out.end(),
                              [](uint8_t b) { return b == 0xEE; }));
    }
  }
  // Without an output the result is the input length, 40, and not the 48 bytes that three whole
  // blocks take.
  EXPECT_EQ(40u, Aes::EncryptBuffer(in.data(), 40, key.data(), 16, nullptr, 0));
}

/*
 * Checks base::Sha1 against published digests and against itself. Most messages pass through
 * Digest, which feeds them in two pieces and returns lower-case hex, so a result that depended on
 * where the input was cut would show as a mismatch. The last test drives the object by hand, to
 * use it again after Final.
 */
#include "foundation/base/sha1.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/foundation/base/test_hex.h"

using base::Sha1;

namespace {

// split must not exceed data.size(): the second length is an unsigned subtraction and would wrap.
// A split at either end gives one Update zero bytes.
std::string Digest(const std::string& data, size_t split) {
  Sha1 sha;
  sha.Update(data.data(), static_cast<uint32_t>(split));
  sha.Update(data.data() + split, static_cast<uint32_t>(data.size() - split));
  uint8_t digest[Sha1::kDigestSize];
  sha.Final(digest);
  return test_hex::Hex(digest, sizeof digest);
}

}  // namespace

// FIPS 180-1 appendices A and B, and the million-'a' message of appendix C.
TEST(Sha1Test, PublishedVectorsUnderAnySplit) {
  const struct {
    std::string data;
    const char* digest;
  } cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digest);
    for (size_t split : {size_t(0), size_t(1), c.data.size() / 2, c.data.size()}) {
      // The empty message cannot be split at 1; its other splits are all 0.
      if (split > c.data.size()) continue;
      EXPECT_EQ(c.digest, Digest(c.data, split));
    }
  }
}

// With the 0x80 byte and the 8-byte length, 55 bytes fill a 64-byte block exactly, while 56 would
// need 65.
TEST(Sha1Test, PaddingAtTheBlockBoundaries) {
  // 55 bytes still take the length in their own block; 56 and 64 need a second one.
  const char* expected[] = {"c1c8bbdc22796e28c0e15163d20899b65621d65a",
                            "c2db330f6083854c99d4b5bfb6e8f29f201be699",
                            "0098ba824b5c16427bd7a1122a5a442a25ec644d"};
  const size_t lengths[] = {55, 56, 64};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(lengths[i]);
    EXPECT_EQ(expected[i], Digest(std::string(lengths[i], 'a'), lengths[i] / 3));
  }
}

TEST(Sha1Test, InitStartsAgainAfterFinal) {
  Sha1 sha;
  uint8_t first[20], second[20];
  sha.Update("abc", 3);
  sha.Final(first);
  sha.Init();
  sha.Update("abc", 3);
  sha.Final(second);
  EXPECT_EQ(test_hex::Hex(first, 20), test_hex::Hex(second, 20));
}

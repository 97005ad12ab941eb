/*
 * Checks the MD5 class against published digests and against the MD5 library. Both helpers feed
 * the same data in pieces of a chosen size, one through the library and one through the class, and
 * return lower-case hex digits. The second test compares them over lengths and piece sizes around
 * the 64-byte block.
 */
#include "foundation/base/md5_checksum.h"

#include <md5.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/foundation/base/test_hex.h"

using base::MD5Checksum;

namespace {

std::string Narrow(const base::RefStringW& s) {
  return std::string(s.GetString(), s.GetString() + s.GetLength());
}

// The web-service signature's way: the MD5 library.
std::string LibraryDigest(const std::string& data, size_t step) {
  MD5_CTX context;
  MD5Init(&context);
  // The last piece is cut to what is left. Empty data skips the loop, so the digest is then taken
  // without an update.
  for (size_t i = 0; i < data.size(); i += step)
    MD5Update(&context, reinterpret_cast<const uint8_t*>(data.data()) + i,
              std::min(step, data.size() - i));
  char text[MD5_DIGEST_STRING_LENGTH];
  MD5End(&context, text);
  return text;
}

std::string ClassDigest(const std::string& data, size_t step) {
  MD5Checksum checksum;
  for (size_t i = 0; i < data.size(); i += step)
    checksum.Update(data.data() + i, static_cast<uint32_t>(std::min(step, data.size() - i)));
  uint8_t digest[MD5Checksum::kDigestSize];
  checksum.Final(digest);
  return test_hex::Hex(digest, sizeof digest);
}

}  // namespace

// RFC 1321 appendix A.5, through the class and through the library, which must agree.
TEST(MD5Test, RfcVectorsAgreeWithTheLibrary) {
  const struct {
    std::string data;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "0",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digest);
    EXPECT_EQ(c.digest, Narrow(MD5Checksum::GetMD5(c.data.data(),
                                                   static_cast<uint32_t>(c.data.size()))));
    EXPECT_EQ(c.digest, LibraryDigest(c.data, 64));
  }
}

TEST(MD5Test, AnySplitAndLengthAgreesWithTheLibrary) {
  std::string data;
  // The factor 7 is odd, so the low byte runs through all 256 values before it repeats.
  for (int i = 0; i < 1000; ++i) data += static_cast<char>(i * 7 + 3);
  // Padding takes at least 9 bytes, one marker and eight for the length: 55 + 9 fills one block,
  // while 56 needs a second. 119 and 120 are the same edge one block later.
  for (size_t length : {55, 56, 63, 64, 65, 119, 120, 1000}) {
    const std::string part = data.substr(0, length);
    // Steps 1 and 7 leave partly filled blocks between updates, 64 hands over whole blocks, and
    // 1000 gives each of these lengths in one piece.
    for (size_t step : {1, 7, 64, 1000}) {
      SCOPED_TRACE(testing::Message() << length << " by " << step);
      EXPECT_EQ(LibraryDigest(part, 1000), ClassDigest(part, step));
    }
  }
}

/*
 * Hashes a stream of bytes: Update collects them in block_ and runs Transform on each full 64
 * bytes, which folds them into state_. Final feeds the padding and the bit count through Update
 * too, then writes state_ out. An object serves for one digest, since nothing sets it back to its
 * start.
 */
#include "foundation/base/md5_checksum.h"

#include <cstring>

namespace base {
namespace {

// n must lie in 1 to 31, as a shift by 32 is undefined; kShift holds 4 to 23.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// RFC 1321 3.4: the per-step shifts and the constants floor(abs(sin(i + 1)) * 2^32).
const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

}  // namespace

MD5Checksum::MD5Checksum() {
  std::memset(block_, 0, sizeof block_);
  count_[0] = count_[1] = 0;
  state_[0] = 0x67452301u;
  state_[1] = 0xefcdab89u;
  state_[2] = 0x98badcfeu;
  state_[3] = 0x10325476u;
}

MD5Checksum::~MD5Checksum() = default;

void MD5Checksum::Transform(const uint8_t block[64]) {
  uint32_t x[16];
  // Words are built from bytes, lowest first, so the machine's byte order does not matter: 01 02
  // 03 04 becomes 0x04030201.
  for (int i = 0; i < 16; ++i)
    x[i] = uint32_t(block[4 * i]) | (uint32_t(block[4 * i + 1]) << 8) |
           (uint32_t(block[4 * i + 2]) << 16) | (uint32_t(block[4 * i + 3]) << 24);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (b & d) | (c & ~d);
      // 5 is odd, so the 16 steps of this round read every word once: 1, 6, 11, 0 and on.
      g = (5 * i + 1) & 15;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) & 15;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) & 15;
    }
    const uint32_t next = b + Rotl(a + f + kSine[i] + x[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void MD5Checksum::Update(const void* data, uint32_t length) {
  if (!data || length == 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // Bytes left waiting in block_ by earlier calls, read before count_ changes.
  uint32_t fill = (count_[0] >> 3) & 63;
  const uint32_t bitsLow = length << 3;
  count_[0] += bitsLow;
  // A sum below its addend has wrapped, so 1 carries into the high word.
  if (count_[0] < bitsLow) ++count_[1];
  // The three bits that length << 3 pushed out.
  count_[1] += length >> 29;
  while (length > 0) {
    uint32_t take = 64 - fill;
    if (take > length) take = length;
    std::memcpy(block_ + fill, p, take);
    fill += take;
    p += take;
    length -= take;
    if (fill == 64) {
      Transform(block_);
      fill = 0;
    }
  }
}

void MD5Checksum::Final(uint8_t digest[kDigestSize]) {
  // The count is saved first because the padding below passes through Update and raises it.
  uint8_t bits[8];
  for (int i = 0; i < 4; ++i) {
    bits[i] = static_cast<uint8_t>(count_[0] >> (8 * i));
    bits[4 + i] = static_cast<uint8_t>(count_[1] >> (8 * i));
  }
  const uint32_t fill = (count_[0] >> 3) & 63;
  // Pads to 56 bytes modulo 64, leaving 8 for the count: fill 10 takes 46, fill 60 takes 60 and
  // runs into a second block. At least 1 byte is added, at most 64.
  const uint32_t padLength = fill < 56 ? 56 - fill : 120 - fill;
  static const uint8_t kPadding[64] = {0x80};
  Update(kPadding, padLength);
  Update(bits, 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(state_[i] >> (8 * j));
}

// Null data or length 0 gives the digest of the empty text.
RefStringW MD5Checksum::GetMD5(const void* data, uint32_t length) {
  MD5Checksum checksum;
  checksum.Update(data, length);
  uint8_t digest[kDigestSize];
  checksum.Final(digest);
  static const char kHex[] = "0123456789abcdef";
  wchar_t text[2 * kDigestSize];
  for (uint32_t i = 0; i < kDigestSize; ++i) {
    text[2 * i] = static_cast<wchar_t>(kHex[digest[i] >> 4]);
    text[2 * i + 1] = static_cast<wchar_t>(kHex[digest[i] & 15]);
  }
  return RefStringW(text, 2 * kDigestSize);
}

}  // namespace base

/*
 * Computes SHA-1 incrementally: input collects in a 64-byte block, and each full block is mixed
 * into five 32-bit state words. Calls run Init, then Update as often as needed, then Final, which
 * pads the rest and zeroes the object. Nothing here locks, so threads must not share a context
 * without their own guard.
 */
#include "foundation/base/sha1.h"

#include <cstring>

namespace base {
namespace {

inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

void Sha1::Init() {
  state_[0] = 0x67452301u;
  state_[1] = 0xEFCDAB89u;
  state_[2] = 0x98BADCFEu;
  state_[3] = 0x10325476u;
  state_[4] = 0xC3D2E1F0u;
  std::memset(block_, 0, sizeof block_);
  fill_ = 0;
  count_ = 0;
}

void Sha1::Transform(const uint8_t block[64]) {
  uint32_t w[80];
  // Words are assembled big-endian, whatever the machine's byte order.
  for (int t = 0; t < 16; ++t)
    w[t] = (uint32_t(block[4 * t]) << 24) | (uint32_t(block[4 * t + 1]) << 16) |
           (uint32_t(block[4 * t + 2]) << 8) | uint32_t(block[4 * t + 3]);
  for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const uint32_t temp = Rotl(a, 5) + f + e + w[t] + k;
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = temp;
  }
  // Adding to the old state, not replacing it, chains this block to the ones before.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
}

void Sha1::Update(const void* data, uint32_t length) {
  if (!data || length == 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  count_ += length;
  while (length > 0) {
    // Update leaves at most 63 bytes pending, so take is at least 1 and the loop ends. With 60
    // pending and 10 new bytes it takes 4, transforms, then stores 6.
    uint32_t take = 64u - fill_;
    if (take > length) take = length;
    std::memcpy(block_ + fill_, p, take);
    fill_ = static_cast<uint8_t>(fill_ + take);
    p += take;
    length -= take;
    if (fill_ == 64) {
      Transform(block_);
      fill_ = 0;
    }
  }
}

void Sha1::Final(uint8_t digest[kDigestSize]) {
  const uint64_t bits = count_ * 8;
  block_[fill_++] = 0x80;
  // The bit length needs the last 8 bytes. With 55 pending bytes the 0x80 marker makes 56, which
  // fits; with 56 it makes 57, so a second block carries the length.
  if (fill_ > 56) {
    std::memset(block_ + fill_, 0, 64u - fill_);
    Transform(block_);
    fill_ = 0;
  }
  std::memset(block_ + fill_, 0, 56u - fill_);
  for (int i = 0; i < 8; ++i) block_[56 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  Transform(block_);
  for (int i = 0; i < 5; ++i) {
    digest[4 * i] = static_cast<uint8_t>(state_[i] >> 24);
    digest[4 * i + 1] = static_cast<uint8_t>(state_[i] >> 16);
    digest[4 * i + 2] = static_cast<uint8_t>(state_[i] >> 8);
    digest[4 * i + 3] = static_cast<uint8_t>(state_[i]);
  }
  // The context held key material: leave nothing of it behind.
  volatile uint8_t* wipe = reinterpret_cast<volatile uint8_t*>(this);
  // The volatile access keeps the compiler from dropping these writes as dead stores.
  for (size_t i = 0; i < sizeof(*this); ++i) wipe[i] = 0;
}

}  // namespace base

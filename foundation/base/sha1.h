// SHA-1 (FIPS 180-1). Used to derive the key of the enciphered proxy value; nothing here is
// meant for signatures or passwords.
#pragma once

#include <cstdint>

namespace base {

class Sha1 {
 public:
  static constexpr uint32_t kDigestSize = 20;

  Sha1() { Init(); }

  void Init();
  // Any split of the input into Update calls gives the same digest.
  void Update(const void* data, uint32_t length);
  // Pads, writes the 20-byte big-endian digest and clears the whole context; Init is needed
  // before the object hashes again.
  void Final(uint8_t digest[kDigestSize]);

 private:
  void Transform(const uint8_t block[64]);

  uint32_t state_[5];
  uint8_t block_[64];
  uint8_t fill_;    // bytes pending in block_
  uint64_t count_;  // bytes hashed so far
};

}  // namespace base

// MD5 (RFC 1321) as lowercase hexadecimal text. It names mails that carry no Message-ID;
// the signatures of the web-service requests use the MD5 library instead.
#pragma once

#include <cstdint>

#include "foundation/base/ref_string.h"

namespace base {

class MD5Checksum {
 public:
  static constexpr uint32_t kDigestSize = 16;

  MD5Checksum();
  virtual ~MD5Checksum();

  void Update(const void* data, uint32_t length);
  // Pads and writes the digest; the object must not be updated afterwards.
  void Final(uint8_t digest[kDigestSize]);

  // The 32 lowercase hexadecimal digits of the digest of one block.
  static RefStringW GetMD5(const void* data, uint32_t length);

 private:
  void Transform(const uint8_t block[64]);

  uint8_t block_[64];
  uint32_t count_[2];  // bits hashed, low word first
  uint32_t state_[4];
};

}  // namespace base

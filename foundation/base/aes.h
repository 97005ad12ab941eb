// The AES block cipher (FIPS-197) for 128-, 192- and 256-bit keys, with an ECB driver over
// whole buffers. It enciphers the stored proxy value; ECB without chaining is what that
// stored format uses, and nothing else in the system should rely on it.
#pragma once

#include <cstdint>

namespace base {

class Aes {
 public:
  static constexpr uint32_t kBlockSize = 16;

  Aes();

  // Encryption key schedule for a key of 16, 24 or 32 bytes: 0; any other length: -1 and the
  // context is unchanged.
  int SetKey(const uint8_t* key, int keyLength);
  // The key schedule of the equivalent inverse cipher (FIPS-197 5.3.5): SetKey, then
  // InvMixColumns over the round keys of rounds 1 to rounds - 1.
  int SetDecryptKey(const uint8_t* key, int keyLength);

  void EncryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;
  // Needs the schedule of SetDecryptKey.
  void DecryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;

  // ECB over a buffer. out null: inLength is returned (nothing else happens). Otherwise
  // n = min(inLength, outSize) bytes are taken in 16-byte blocks, a short last block filled
  // up with zero bytes, and 16 x the blocks written is returned. Only whole blocks that fit
  // in outSize are written: input beyond the last whole block of out is left out. A key
  // length other than 16, 24 or 32, or a null in, writes nothing and returns 0.
  static uint32_t EncryptBuffer(const uint8_t* in, uint32_t inLength, const uint8_t* key,
                                uint32_t keyLength, uint8_t* out, uint32_t outSize);
  static uint32_t DecryptBuffer(const uint8_t* in, uint32_t inLength, const uint8_t* key,
                                uint32_t keyLength, uint8_t* out, uint32_t outSize);

 private:
  uint8_t key_words_;
  uint8_t rounds_;
  uint32_t round_keys_[60];
};

}  // namespace base

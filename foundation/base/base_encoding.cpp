/*
 * Turns bytes into text by cutting them into groups of 4, 5 or 6 bits, highest bits first, and
 * using each as an index into an alphabet. The caller gets the size from the matching length
 * function first, as the encoders are not told how much room out has.
 */
#include "foundation/base/base_encoding.h"

#include "foundation/base/dcheck.h"

#include <stdexcept>

namespace base {
namespace {

const char kBase16Alphabet[] = "0123456789ABCDEF";
// The last character of each is its padding.
const char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567=";
const char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
// 72 is a multiple of 4, so a break falls between groups: a full line carries 54 bytes.
constexpr uint32_t kBase64LineLength = 72;

// Null is refused even when the length is 0.
void CheckArguments(const char* out, const uint8_t* in) {
  if (!out || !in) throw std::runtime_error("Invalid parameter");
}

// Callers compute in 64 bits, so an oversized result arrives here whole instead of wrapping to a
// length that is too short.
uint32_t Fit(uint64_t length) {
  if (length > UINT32_MAX) throw std::length_error("encoding too long");
  return static_cast<uint32_t>(length);
}

}  // namespace

uint32_t Base16EncodedLength(uint32_t length) { return Fit(uint64_t(length) * 2); }

uint32_t Base32EncodedLength(uint32_t length) { return Fit((uint64_t(length) + 4) / 5 * 8); }

uint32_t Base64EncodedLength(uint32_t length) {
  const uint64_t chars = (uint64_t(length) + 2) / 3 * 4;
  // 54 bytes give 72 characters plus 1 line feed, so 73: a last line that is exactly full also
  // gets its break.
  return Fit(chars + chars / kBase64LineLength);
}

uint32_t Base16Encode(char* out, const uint8_t* in, uint32_t length) {
  CheckArguments(out, in);
  uint32_t n = 0;
  for (uint32_t i = 0; i < length; ++i) {
    out[n++] = kBase16Alphabet[in[i] >> 4];
    out[n++] = kBase16Alphabet[in[i] & 15];
  }
  BAITWARD_DCHECK(n == Base16EncodedLength(length));  // what the caller made room for
  return n;
}

uint32_t Base32Encode(char* out, const uint8_t* in, uint32_t length) {
  CheckArguments(out, in);
  uint32_t n = 0;
  for (uint32_t i = 0; i < length; i += 5) {
    const uint32_t take = length - i < 5 ? length - i : 5;
    uint8_t block[5] = {};
    for (uint32_t j = 0; j < take; ++j) block[j] = in[i + j];
    uint64_t bits = 0;
    for (int j = 0; j < 5; ++j) bits = (bits << 8) | block[j];
    // 1 to 5 bytes carry 2, 4, 5, 7 or 8 characters of data; the rest of 8 is padding.
    static const uint32_t kDataChars[6] = {0, 2, 4, 5, 7, 8};
    // A lone byte 0xFF sits in the top 8 of 40 bits: shifts by 35 and 30 give 31 and 28, so the
    // output is 74======.
    for (uint32_t j = 0; j < 8; ++j)
      out[n++] = j < kDataChars[take] ? kBase32Alphabet[(bits >> (35 - 5 * j)) & 31]
                                      : kBase32Alphabet[32];
  }
  BAITWARD_DCHECK(n == Base32EncodedLength(length));
  return n;
}

uint32_t Base64Encode(char* out, const uint8_t* in, uint32_t length) {
  CheckArguments(out, in);
  uint32_t n = 0;
  uint32_t line = 0;
  auto put = [&](char c) {
    out[n++] = c;
    if (++line == kBase64LineLength) {
      out[n++] = '\n';
      line = 0;
    }
  };
  for (uint32_t i = 0; i < length; i += 3) {
    const uint32_t take = length - i < 3 ? length - i : 3;
    uint32_t bits = uint32_t(in[i]) << 16;
    if (take > 1) bits |= uint32_t(in[i + 1]) << 8;
    if (take > 2) bits |= in[i + 2];
    put(kBase64Alphabet[(bits >> 18) & 63]);
    put(kBase64Alphabet[(bits >> 12) & 63]);
    // A lone byte 0xFF gives /w==: indexes 63 and 48, then two padding characters.
    put(take > 1 ? kBase64Alphabet[(bits >> 6) & 63] : kBase64Alphabet[64]);
    put(take > 2 ? kBase64Alphabet[bits & 63] : kBase64Alphabet[64]);
  }
  BAITWARD_DCHECK(n <= Base64EncodedLength(length));
  return n;
}

}  // namespace base

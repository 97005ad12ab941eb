/*
 * Encodes a byte string into a new buffer behind an optional prefix, which is copied unencoded.
 * The buffer is sized beforehand and filled in one pass; *length is the input size and, on success
 * only, the output size.
 */
#include "engine/service/form_encode.h"

#include <climits>
#include <cstring>
#include <new>

#include "foundation/base/dcheck.h"

namespace engine {

namespace {

bool StaysAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

char* FormEncode(const char* value, int32_t* length, const char* prefix) {
  if (value == nullptr || length == nullptr || *length < 0) return nullptr;
  const size_t prefixLength = prefix ? std::strlen(prefix) : 0;
  const size_t valueLength = static_cast<size_t>(*length);
  // Every byte may take three: the buffer is sized for the worst case, and its length must
  // still be reported as an int32_t.
  if (prefixLength > static_cast<size_t>(INT_MAX) - 1 ||
      valueLength > (static_cast<size_t>(INT_MAX) - 1 - prefixLength) / 3) {
    // Dividing the limit instead of multiplying the length keeps the test itself from wrapping
    // where size_t has 32 bits.
    return nullptr;
  }
  // Three bytes with a prefix of 6 reserve 3 * 3 + 6 + 1 = 16, the last for the terminator.
  char* out = new (std::nothrow) char[3 * valueLength + prefixLength + 1];
  if (out == nullptr) return nullptr;
  static const char kHex[] = "0123456789abcdef";
  if (prefixLength) std::memcpy(out, prefix, prefixLength);
  char* p = out + prefixLength;
  for (size_t i = 0; i < valueLength; ++i) {
    // Unsigned, since a negative char would make c >> 4 a negative index into kHex; 0xE9 becomes
    // "%e9".
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == ' ') {
      *p++ = '+';
    } else if (StaysAsIs(c)) {
      *p++ = static_cast<char>(c);
    } else {
      *p++ = '%';
      *p++ = kHex[c >> 4];
      *p++ = kHex[c & 15];
    }
  }
  BAITWARD_DCHECK(static_cast<size_t>(p - out) <= 3 * valueLength + prefixLength);
  *p = 0;
  *length = static_cast<int32_t>(p - out);
  return out;
}

}  // namespace engine

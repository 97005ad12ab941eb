// The stored form of the proxy fields. The plain text is "Baitward:" host ":" port ":" user
// ":" password, with ':' in a field written as ';' and ';' as ";;"; it is stored enciphered
// with AES-128 in ECB mode over its UTF-16 units (little-endian, no terminator, the last
// block filled up with zero bytes) under ProxyValueKey. This hides the password from a
// casual look at the registry; it is no protection against anyone who has the program.
#pragma once

#include <cstdint>

#include "foundation/base/ref_string.h"

namespace base {

constexpr uint32_t kProxyKeySize = 16;

// ':' becomes ';' and ';' becomes ";;". A field with neither is returned shared.
RefStringW EscapeProxyField(const RefStringW& field);
// ";;" becomes ';' and a lone ';' becomes ':'. A field without ';' is returned shared.
RefStringW UnescapeProxyField(const RefStringW& field);

// out null: the enciphered size (the text's bytes rounded up to whole blocks). Otherwise the
// text is enciphered into out and its size returned (0 for an empty text); an outSize below
// the enciphered size throws base::core::Exception.
uint32_t EncipherProxyText(const RefStringW& text, uint8_t* out, uint32_t outSize);
// The plain text of a stored value (at most 16384 bytes are deciphered), without the zero
// units that filled its last block; empty for null data or fewer than 2 bytes.
RefStringW DecipherProxyValue(const uint8_t* data, uint32_t size);
// The first 16 bytes of the SHA-1 digest of the build's 8-character key word.
void ProxyValueKey(uint8_t key[kProxyKeySize]);

}  // namespace base

/*
 * Converts between proxy text and the bytes stored for it. Escaping takes the colons out of a
 * field so that they can separate the fields, enciphering pads the UTF-16 bytes to whole AES
 * blocks, and deciphering reverses that and strips the padding. Both directions derive the key
 * afresh from the build's key word, so a build with another key word cannot read the value.
 */
#include "foundation/settings/proxy_value.h"

#include <climits>
#include <stdexcept>
#include <vector>

#include "foundation/base/aes.h"
#include "foundation/base/exception.h"
#include "foundation/base/sha1.h"

#ifndef BAITWARD_PROXY_KEY_WORD
#error "BAITWARD_PROXY_KEY_WORD must come from the build (CMake cache variable)"
#endif

namespace base {
namespace {

constexpr char kKeyWord[] = BAITWARD_PROXY_KEY_WORD;
// The ninth byte is the terminator, which ProxyValueKey leaves out of the digest.
static_assert(sizeof(kKeyWord) == 9, "the proxy key word has 8 characters");

constexpr uint32_t kDecipherBufferSize = 16384;

// Plain proxy text holds a password: leave no copy of it in freed memory.
void Wipe(void* p, size_t n) {
  // The volatile access keeps the compiler from dropping writes to memory that is about to be
  // freed.
  volatile uint8_t* bytes = static_cast<volatile uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) bytes[i] = 0;
}

int Find(const wchar_t* p, int length, int from, bool (*match)(wchar_t)) {
  for (int i = from; i < length; ++i)
    if (match(p[i])) return i;
  return -1;
}

bool IsSeparator(wchar_t c) { return c == L':' || c == L';'; }
bool IsEscape(wchar_t c) { return c == L';'; }

}  // namespace

// The text before the first separator is copied as it is; from there on "a:b;c" becomes "a;b;;c".
RefStringW EscapeProxyField(const RefStringW& field) {
  const int length = field.GetLength();
  const wchar_t* in = field.GetString();
  const int first = Find(in, length, 0, IsSeparator);
  if (first < 0) return field;
  // Keeps 2 * length + 1, the size needed when every character is ';', within an int.
  if (length > (INT_MAX - 1) / 2) throw std::length_error("proxy field too long");
  RefStringW result;
  wchar_t* out = result.GetBuffer(2 * length + 1);
  int n = 0;
  for (int i = 0; i < first; ++i) out[n++] = in[i];
  for (int i = first; i < length; ++i) {
    if (in[i] == L':') {
      out[n++] = L';';
    } else if (in[i] == L';') {
      out[n++] = L';';
      out[n++] = L';';
    } else {
      out[n++] = in[i];
    }
  }
  result.ReleaseBuffer(n);
  return result;
}

RefStringW UnescapeProxyField(const RefStringW& field) {
  const int length = field.GetLength();
  const wchar_t* in = field.GetString();
  const int first = Find(in, length, 0, IsEscape);
  if (first < 0) return field;
  RefStringW result;
  wchar_t* out = result.GetBuffer(length + 1);
  int n = 0;
  for (int i = 0; i < first; ++i) out[n++] = in[i];
  for (int i = first; i < length; ++i) {
    if (in[i] == L';') {
      // Pairs are taken from the left, so "a;;b;c" gives "a;b:c"; a ';' at the very end counts as
      // a lone one.
      if (i + 1 < length && in[i + 1] == L';') {
        out[n++] = L';';
        ++i;
      } else {
        out[n++] = L':';
      }
    } else {
      out[n++] = in[i];
    }
  }
  result.ReleaseBuffer(n);
  return result;
}

void ProxyValueKey(uint8_t key[kProxyKeySize]) {
  Sha1 sha;
  sha.Update(kKeyWord, 8);
  uint8_t digest[Sha1::kDigestSize];
  sha.Final(digest);
  for (uint32_t i = 0; i < kProxyKeySize; ++i) key[i] = digest[i];
  Wipe(digest, sizeof digest);
}

uint32_t EncipherProxyText(const RefStringW& text, uint8_t* out, uint32_t outSize) {
  const uint64_t bytes = uint64_t(text.GetLength()) * 2;
  // Ten characters are 20 bytes, which round up to 32. The 64-bit arithmetic keeps a long text
  // from wrapping before the range check.
  const uint64_t size = (bytes + Aes::kBlockSize - 1) / Aes::kBlockSize * Aes::kBlockSize;
  if (size > UINT32_MAX) throw core::Exception();
  if (!out) return static_cast<uint32_t>(size);
  if (outSize < size) throw core::Exception();
  if (bytes == 0) return 0;
  std::vector<uint8_t> plain(static_cast<size_t>(bytes));
  const wchar_t* units = text.GetString();
  for (int i = 0; i < text.GetLength(); ++i) {
    const uint16_t unit = static_cast<uint16_t>(units[i]);
    plain[2 * i] = static_cast<uint8_t>(unit);
    plain[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
  }
  uint8_t key[kProxyKeySize];
  ProxyValueKey(key);
  const uint32_t n = Aes::EncryptBuffer(plain.data(), static_cast<uint32_t>(bytes), key,
                                        kProxyKeySize, out, outSize);
  Wipe(key, sizeof key);
  Wipe(plain.data(), plain.size());
  return n;
}

// Does not judge the result: bytes enciphered under another key give a meaningless text, which
// Settings::ParseProxyText turns down for lacking the prefix.
RefStringW DecipherProxyValue(const uint8_t* data, uint32_t size) {
  if (!data || size < 2) return RefStringW();
  std::vector<uint8_t> plain(kDecipherBufferSize);
  uint8_t key[kProxyKeySize];
  ProxyValueKey(key);
  const uint32_t n = Aes::DecryptBuffer(data, size, key, kProxyKeySize, plain.data(),
                                        kDecipherBufferSize);
  Wipe(key, sizeof key);
  // An odd last byte is dropped. No length is stored, so the fill is recognised by its zero units:
  // ten characters come back as 16 units, of which six are removed.
  int chars = static_cast<int>(n / 2);
  auto unit = [&](int i) {
    return static_cast<wchar_t>(plain[2 * i] | (uint16_t(plain[2 * i + 1]) << 8));
  };
  while (chars > 0 && unit(chars - 1) == 0) --chars;
  RefStringW text;
  if (chars > 0) {
    wchar_t* out = text.GetBuffer(chars + 1);
    for (int i = 0; i < chars; ++i) out[i] = unit(i);
    text.ReleaseBuffer(chars);
  }
  Wipe(plain.data(), plain.size());
  return text;
}

}  // namespace base

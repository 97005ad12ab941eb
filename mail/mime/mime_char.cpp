/*
 * Classifies single characters by a table of bit flags, and searches, copies and compares byte
 * ranges. The class tests go through Has, which looks up one table entry and tests one bit.
 * FindByte and CopyUntilByte take an SSE2 loop when the processor offers it and otherwise rely on
 * FindByteByWords; both ways return the same position. The comparisons lower both sides byte by
 * byte and make no copies.
 */
#include "mail/mime/mime_char.h"

#include <cstring>

#include <cstdint>

#include "foundation/base/ascii_char.h"

#include "mail/mime/processor_sse2.h"

namespace mail {

namespace MimeChar {
namespace {

enum : uint8_t {
  kControl = 1,
  kSpace = 2,
  kAlnum = 4,
  kPunct = 8,
  kSpecial = 16,
  kHex = 32,
};

// Filled at compile time. One character can carry several bits: 'A' has kAlnum and kHex, 4 + 32 =
// 36, and a tab is both control and space.
struct ClassTable {
  uint8_t bits[128];

  constexpr ClassTable() : bits() {
    for (int c = 0; c < 128; ++c) {
      uint8_t b = 0;
      if (c < 32 || c == 127) b |= kControl;
      if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ') b |= kSpace;
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      const bool digit = c >= '0' && c <= '9';
      if (letter || digit) b |= kAlnum;
      if (c > 32 && c < 127 && !letter && !digit) b |= kPunct;
      if (digit || (c >= 'A' && c <= 'F')) b |= kHex;
      bits[c] = b;
    }
    const char specials[] = "(),.:;<=>@[\\]\"";
    for (int i = 0; specials[i] != 0; ++i) bits[static_cast<int>(specials[i])] |= kSpecial;
  }
};

constexpr ClassTable kTable;

// The cast comes first because char may be signed: a byte such as 0xE9 would otherwise become a
// negative index.
bool Has(char c, uint8_t bit) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 128 && (kTable.bits[u] & bit) != 0;
}

}  // namespace

bool IsControl(char c) { return Has(c, kControl); }
bool IsSpace(char c) { return Has(c, kSpace); }
bool IsAlnum(char c) { return Has(c, kAlnum); }
bool IsPunct(char c) { return Has(c, kPunct); }
bool IsSpecial(char c) { return Has(c, kSpecial); }
namespace {

int32_t FindByteByWords(const char* text, int32_t from, int32_t length, char c) {
  // Repeats c in all four bytes, so that the XOR below turns a matching byte into zero.
  const uint32_t pattern = 0x01010101u * static_cast<unsigned char>(c);
  int32_t i = from;
  for (; i + 8 <= length; i += 8) {
    uint32_t words[2];
    std::memcpy(words, text + i, 8);
    const uint32_t x = words[0] ^ pattern;  // a zero byte where the byte is c
    const uint32_t y = words[1] ^ pattern;
    // Subtracting 1 from a zero byte sets its top bit, and ~x lets that bit through only where it
    // was clear before. The test tells that c is among the eight bytes, not where; the byte loop
    // below finds the place.
    if (((x - 0x01010101u) & ~x & 0x80808080u) | ((y - 0x01010101u) & ~y & 0x80808080u)) break;
  }
  while (i < length && text[i] != c) ++i;
  return i;
}

#if BAITWARD_MAIL_SSE2
__attribute__((target("sse2"))) int32_t FindByteSse2(const char* text, int32_t from,
                                                      int32_t length, char c) {
  const __m128i pattern = _mm_set1_epi8(c);
  int32_t i = from;
  for (; i + 16 <= length; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, pattern));
    // Bit k of the mask stands for byte k, so the lowest set bit is the first match: mask 0x48 has
    // bits 3 and 6 set and gives i + 3.
    if (mask != 0) return i + __builtin_ctz(static_cast<unsigned>(mask));
  }
  while (i < length && text[i] != c) ++i;
  return i;
}

__attribute__((target("sse2"))) int32_t CopyUntilByteSse2(const char* in, int32_t length,
                                                           char* out, int32_t size, char c) {
  const __m128i pattern = _mm_set1_epi8(c);
  // With length 100 and size 40 the limit is 40: two blocks, then eight single bytes, so no load
  // or store passes either end.
  const int32_t limit = length < size ? length : size;
  int32_t i = 0;
  // Sixteen bytes are stored at a time, the byte c and those behind it included; they lie
  // inside out's size and are written over by the caller or left behind its end.
  for (; i + 16 <= limit; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, pattern));
    if (mask != 0) return i + __builtin_ctz(static_cast<unsigned>(mask));
  }
  for (; i < limit && in[i] != c; ++i) out[i] = in[i];
  return i;
}
#endif

}  // namespace

int32_t FindByte(const char* text, int32_t from, int32_t length, char c) {
#if BAITWARD_MAIL_SSE2
  if (ProcessorHasSse2()) return FindByteSse2(text, from, length, c);
#endif
  return FindByteByWords(text, from, length, c);
}

int32_t CopyUntilByte(const char* in, int32_t length, char* out, int32_t size, char c) {
#if BAITWARD_MAIL_SSE2
  if (ProcessorHasSse2()) return CopyUntilByteSse2(in, length, out, size, c);
#endif
  const int32_t end = FindByteByWords(in, 0, length < size ? length : size, c);
  std::memcpy(out, in, static_cast<size_t>(end));
  return end;
}

bool IsHexDigit(char c) { return Has(c, kHex); }

int HexValue(char c) {
  const int value = base::HexDigitValue(c);
  if (value >= 0) return value;
  // Not a digit: the low four bits of the letter arithmetic, which the decoder has always used.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // 'G' gives 71 - 65 + 10 = 16 and so 0; a space gives -23 and so 9.
  return (static_cast<unsigned char>(c) - 'A' + 10) & 0x0F;
}

char ToLower(char c) { return base::AsciiLower(c); }

}  // namespace MimeChar

namespace MimeChar {

bool EqualNoCase(std::string_view a, std::string_view b) {
  // With equal sizes, a prefix match covers the whole text.
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (ToLower(text[i]) != ToLower(prefix[i])) return false;
  }
  return true;
}

}  // namespace MimeChar

}  // namespace mail

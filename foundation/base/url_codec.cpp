/*
 * Decodes and encodes URL escapes, with one template each serving narrow and wide strings.
 * Decoding is a single pass into a buffer sized by the input; encoding measures the exact output
 * first and fills it in a second pass. Both encoding passes must apply the same rules, because the
 * first one sizes the buffer that the second one writes.
 */
#include "foundation/base/url_codec.h"

#include "foundation/base/dcheck.h"

#include <climits>
#include <stdexcept>
#include <type_traits>

namespace base {
namespace {

template <typename Char>
unsigned HexDigit(Char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 0;
}

template <typename Char>
void DecodeInto(const BasicRefString<Char>& text, BasicRefString<Char>& result) {
  // Held while result may take a new block: text may be result itself.
  const BasicRefString<Char> source(text);
  const int length = source.GetLength();
  const Char* in = source.GetString();
  if (length == 0) {
    result.Empty();
    return;
  }
  // Decoding never lengthens the text.
  Char* out = result.GetBuffer(length + 1);
  int n = 0;
  for (int i = 0; i < length; ++i) {
    const Char c = in[i];
    if (c == '+') {
      out[n++] = ' ';
    } else if (c == '%') {
      unsigned value = 0;
      // The bounds keep both reads inside the text: "%41" gives 4 * 16 + 1 = 65, 'A', while the
      // cut-off "a%4" gives the unit 4.
      if (i + 2 < length) {
        value = HexDigit(in[i + 1]) * 16 + HexDigit(in[i + 2]);
        i += 2;
      } else if (i + 1 < length) {
        value = HexDigit(in[i + 1]);
        i += 1;
      }
      // Dropping 0 means that no escape can put a terminator inside the result; "%zz" also counts
      // as 0 and vanishes.
      if (value != 0) out[n++] = static_cast<Char>(value);
    } else {
      out[n++] = c;
    }
  }
  BAITWARD_DCHECK(n <= length);
  result.ReleaseBuffer(n);
}

template <typename Char>
BasicRefString<Char> Decode(const BasicRefString<Char>& text) {
  BasicRefString<Char> result;
  DecodeInto(text, result);
  return result;
}

// Widens a unit through its own unsigned type. A plain char holding 0xE9 may be negative, and
// widened directly it would become a huge code with too many hex digits.
template <typename Char>
unsigned Code(Char c);
template <>
unsigned Code<wchar_t>(wchar_t c) { return static_cast<std::make_unsigned_t<wchar_t>>(c); }
template <>
unsigned Code<char>(char c) { return static_cast<unsigned char>(c); }

bool Plain(unsigned code) {
  return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') ||
         (code >= 'A' && code <= 'Z');
}

int HexWidth(unsigned code) {
  int width = 2;
  // Each 4 bits above the low byte add a digit: 0x4E2D leaves 0x4E, which takes two rounds, so the
  // width is 4.
  for (unsigned rest = code >> 8; rest != 0; rest >>= 4) ++width;
  return width;
}

template <typename Char>
BasicRefString<Char> Encode(const BasicRefString<Char>& text) {
  static const char kHex[] = "0123456789abcdef";
  const int length = text.GetLength();
  const Char* in = text.GetString();
  // One unit can grow to several, so the sum is kept in 64 bits until it is checked against the
  // int range.
  long long needed = 0;
  for (int i = 0; i < length; ++i) {
    const unsigned code = Code(in[i]);
    needed += (Plain(code) || code == ' ') ? 1 : 1 + HexWidth(code);
  }
  BasicRefString<Char> result;
  if (needed == 0) return result;
  // INT_MAX itself is refused because the buffer request adds 1.
  if (needed >= INT_MAX) throw std::length_error("text too long to encode");
  Char* out = result.GetBuffer(static_cast<int>(needed) + 1);
  int n = 0;
  for (int i = 0; i < length; ++i) {
    const unsigned code = Code(in[i]);
    if (Plain(code)) {
      out[n++] = in[i];
    } else if (code == ' ') {
      out[n++] = '+';
    } else {
      out[n++] = '%';
      // Highest digit first: for 0x4E2D the shift runs 12, 8, 4, 0 and writes 4e2d.
      for (int shift = 4 * (HexWidth(code) - 1); shift >= 0; shift -= 4)
        out[n++] = static_cast<Char>(kHex[(code >> shift) & 15]);
    }
  }
  BAITWARD_DCHECK(n == needed);  // both passes agree on the length of the lent buffer
  result.ReleaseBuffer(n);
  return result;
}

}  // namespace

RefStringW UrlDecode(const RefStringW& text) { return Decode(text); }
RefStringA UrlDecode(const RefStringA& text) { return Decode(text); }
void UrlDecode(const RefStringW& text, RefStringW* out) { DecodeInto(text, *out); }
RefStringW UrlEncode(const RefStringW& text) { return Encode(text); }
RefStringA UrlEncode(const RefStringA& text) { return Encode(text); }

}  // namespace base

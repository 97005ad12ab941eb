/*
 * Searches wide text for the first unit that matches, 16 bytes at a time with SSE2 or unit by unit
 * without it. The two public functions ask the processor on each call and pick the matching
 * variant; both variants give the same position. A from at or beyond limit reads nothing and comes
 * back unchanged.
 */
#include "mail/links/wide_char_search.h"

#include "mail/mime/processor_sse2.h"

namespace mail {

namespace {

#if BAITWARD_MAIL_SSE2
// The target attribute permits SSE2 instructions in this function alone, so it may be called only
// after ProcessorHasSse2 has said yes.
__attribute__((target("sse2"))) int FindWideCharSse2(const wchar_t* text, int from, int limit,
                                                      wchar_t c) {
  constexpr int kUnits = 16 / static_cast<int>(sizeof(wchar_t));
  const __m128i pattern = sizeof(wchar_t) == 2 ? _mm_set1_epi16(static_cast<short>(c))
                                               : _mm_set1_epi32(static_cast<int>(c));
  int i = from;
  // Only blocks that lie wholly before limit are loaded. With 16-bit units, from 0 and limit 19,
  // the blocks start at 0 and 8, and units 16 to 18 are left to the single steps below.
  for (; i + kUnits <= limit; i += kUnits) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i equal = sizeof(wchar_t) == 2 ? _mm_cmpeq_epi16(block, pattern)
                                               : _mm_cmpeq_epi32(block, pattern);
    const int mask = _mm_movemask_epi8(equal);
    if (mask != 0) {
      // The mask has one bit per byte, so the lowest set bit is divided by the unit size: a match
      // in the 16-bit unit 3 sets bits 6 and 7, and 6 / 2 gives 3.
      return i + __builtin_ctz(static_cast<unsigned>(mask)) / static_cast<int>(sizeof(wchar_t));
    }
  }
  while (i < limit && text[i] != c) ++i;
  return i;
}

__attribute__((target("sse2"))) int FindWideCharOrControlSse2(const wchar_t* text, int from,
                                                               int limit, wchar_t c) {
  constexpr int kUnits = 16 / static_cast<int>(sizeof(wchar_t));
  const bool narrow = sizeof(wchar_t) == 2;
  const __m128i pattern = narrow ? _mm_set1_epi16(static_cast<short>(c))
                                 : _mm_set1_epi32(static_cast<int>(c));
  // The constant differs with the comparison: 32 for the subtraction, 33 for the signed
  // greater-than. In 16 bits a line feed (10) saturates to 0 and matches, while 'A' (65) leaves
  // 33. A signed comparison there would take units from 0x8000 up as negative and stop at them.
  const __m128i space = narrow ? _mm_set1_epi16(L' ') : _mm_set1_epi32(L' ' + 1);
  int i = from;
  for (; i + kUnits <= limit; i += kUnits) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    // 16-bit units: at most the space where subtracting it leaves 0 (unsigned, saturated);
    // 32-bit units (never negative): below the space plus one.
    const __m128i control =
        narrow ? _mm_cmpeq_epi16(_mm_subs_epu16(block, space), _mm_setzero_si128())
               : _mm_cmpgt_epi32(space, block);
    const __m128i equal = narrow ? _mm_cmpeq_epi16(block, pattern) : _mm_cmpeq_epi32(block, pattern);
    // Both conditions share one mask, so the lowest bit belongs to whichever comes first in the
    // text.
    const int mask = _mm_movemask_epi8(_mm_or_si128(control, equal));
    if (mask != 0) {
      return i + __builtin_ctz(static_cast<unsigned>(mask)) / static_cast<int>(sizeof(wchar_t));
    }
  }
  while (i < limit && text[i] != c && text[i] > L' ') ++i;
  return i;
}
#endif

}  // namespace

int FindWideCharOrControl(const wchar_t* text, int from, int limit, wchar_t c) {
#if BAITWARD_MAIL_SSE2
  if (ProcessorHasSse2()) return FindWideCharOrControlSse2(text, from, limit, c);
#endif
  while (from < limit && text[from] != c && text[from] > L' ') ++from;
  return from;
}

int FindWideChar(const wchar_t* text, int from, int limit, wchar_t c) {
#if BAITWARD_MAIL_SSE2
  if (ProcessorHasSse2()) return FindWideCharSse2(text, from, limit, c);
#endif
  while (from < limit && text[from] != c) ++from;
  return from;
}

}  // namespace mail

#include "mail/links/wide_char_search.h"

#include "mail/mime/processor_sse2.h"

namespace mail {

namespace {

#if BAITWARD_MAIL_SSE2
__attribute__((target("sse2"))) int FindWideCharSse2(const wchar_t* text, int from, int limit,
                                                      wchar_t c) {
  constexpr int kUnits = 16 / static_cast<int>(sizeof(wchar_t));
  const __m128i pattern = sizeof(wchar_t) == 2 ? _mm_set1_epi16(static_cast<short>(c))
                                               : _mm_set1_epi32(static_cast<int>(c));
  int i = from;
  for (; i + kUnits <= limit; i += kUnits) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i equal = sizeof(wchar_t) == 2 ? _mm_cmpeq_epi16(block, pattern)
                                               : _mm_cmpeq_epi32(block, pattern);
    const int mask = _mm_movemask_epi8(equal);
    if (mask != 0) {
      return i + __builtin_ctz(static_cast<unsigned>(mask)) / static_cast<int>(sizeof(wchar_t));
    }
  }
  while (i < limit && text[i] != c) ++i;
  return i;
}
#endif

}  // namespace

int FindWideChar(const wchar_t* text, int from, int limit, wchar_t c) {
#if BAITWARD_MAIL_SSE2
  if (ProcessorHasSse2()) return FindWideCharSse2(text, from, limit, c);
#endif
  while (from < limit && text[from] != c) ++from;
  return from;
}

}  // namespace mail

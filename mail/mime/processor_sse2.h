// Whether the processor has SSE2, for the block searches over mail text (mail/mime and
// mail/links): every x86-64 processor has it, a 32-bit build asks the processor once. Any
// thread. BAITWARD_MAIL_SSE2 is 1 where the searches are built with it at all (x86).
#pragma once

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <emmintrin.h>
#define BAITWARD_MAIL_SSE2 1
#else
#define BAITWARD_MAIL_SSE2 0
#endif

namespace mail {

#if BAITWARD_MAIL_SSE2
inline bool ProcessorHasSse2() {
#if defined(__x86_64__)
  return true;
#else
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
  }();
  return has;
#endif
}
#endif

}  // namespace mail

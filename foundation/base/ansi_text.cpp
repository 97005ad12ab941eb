/*
 * Converts whole texts between 8-bit and UTF-16 by lending a string's own block to the converter
 * and then fixing the length it holds. Both functions measure a negative length first and treat
 * null and zero alike, returning before a block is allocated. They keep no state between calls.
 */
#include "foundation/base/ansi_text.h"

#include "foundation/base/platform.h"

namespace base {

RefStringW WidenAnsiText(const char* text, int length) {
  RefStringW wide;
  if (!text) return wide;
  if (length < 0) length = StringLengthA(text, -1);
  if (length == 0) return wide;
#if BAITWARD_WINDOWS
  // No code page gives more UTF-16 units than bytes: one pass into a buffer of that size
  // does, and only a failure of it measures first.
  wchar_t* buffer = wide.GetBuffer(length + 1);
  const int direct = MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, buffer, length);
  if (direct > 0) {
    wide.ReleaseBuffer(direct);
    return wide;
  }
  // Gives the lent block back before emptying: Empty cannot free a block that is still marked as
  // lent, so without this step it would leak.
  wide.ReleaseBuffer(0);
  wide.Empty();
  const int needed = MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, nullptr, 0);
  if (needed <= 0) return wide;
  buffer = wide.GetBuffer(needed + 1);
  const int written = MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, buffer, needed);
  wide.ReleaseBuffer(written > 0 ? written : 0);
#else
  wchar_t* buffer = wide.GetBuffer(length + 1);
  // The cast keeps bytes above 127 positive: 0xE9 becomes U+00E9 even where char is signed.
  for (int i = 0; i < length; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
  wide.ReleaseBuffer(length);
#endif
  return wide;
}

RefStringA NarrowAnsiText(const wchar_t* text, int length) {
  RefStringA narrow;
  if (!text) return narrow;
  if (length < 0) length = StringLengthW(text, -1);
  if (length == 0) return narrow;
#if BAITWARD_WINDOWS
  const int needed =
      WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return narrow;
  char* buffer = narrow.GetBuffer(needed + 1);
  const int written =
      WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, buffer, needed, nullptr, nullptr);
  narrow.ReleaseBuffer(written > 0 ? written : 0);
#else
  char* buffer = narrow.GetBuffer(length + 1);
  for (int i = 0; i < length; ++i) {
    const uint32_t unit = static_cast<uint32_t>(text[i]) & 0xFFFF;
    // U+00E9 stays one byte, while U+20AC exceeds 0xFF and becomes a question mark.
    buffer[i] = unit <= 0xFF ? static_cast<char>(unit) : '?';
  }
  narrow.ReleaseBuffer(length);
#endif
  return narrow;
}

}  // namespace base

#include "mail/links/link_text.h"

#include "foundation/base/dcheck.h"

namespace mail {

namespace {

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

void NormalizeWhitespace(base::RefStringW& text) {
  const int length = text.GetLength();
  if (length == 0) return;
  const wchar_t* src = text.GetString();
  base::RefStringW result;
  wchar_t* dst = result.GetBuffer(length + 1);
  int n = 0;
  int i = 0;
  while (i < length) {
    const wchar_t c = src[i];
    if (IsLineBreak(c)) {
      ++i;
    } else if (IsBlank(c)) {
      int end = i;
      while (end < length && IsBlank(src[end])) ++end;
      const bool beforeBreak = end < length && IsLineBreak(src[end]);
      if (n > 0 && !beforeBreak) dst[n++] = L' ';
      i = end;
    } else {
      dst[n++] = c;
      ++i;
    }
  }
  BAITWARD_DCHECK(n <= length);  // the text never grows: the lent buffer holds it
  result.ReleaseBuffer(n);
  text = std::move(result);
}

}  // namespace mail

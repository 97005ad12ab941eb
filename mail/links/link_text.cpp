#include "mail/links/link_text.h"

#include <cstring>

#include "foundation/base/dcheck.h"
#include "mail/links/html_entities.h"
#include "mail/links/wide_char_search.h"

namespace mail {

namespace {

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
// A blank or a line break: all of them lie at or below the space.
bool IsBlankOrBreak(wchar_t c) { return c <= L' ' && (IsBlank(c) || IsLineBreak(c)); }

// The first unit that decoding may change, length when there is none: only references and
// blanks or breaks change the text.
int FirstToDecode(const wchar_t* text, int length) {
  int i = FindWideCharOrControl(text, 0, length, L'&');
  // Other control characters stay as they are.
  while (i < length && text[i] != L'&' && !IsBlankOrBreak(text[i])) {
    i = FindWideCharOrControl(text, i + 1, length, L'&');
  }
  return i;
}

}  // namespace

void NormalizeWhitespace(base::RefStringW& text) {
  const int length = text.GetLength();
  if (length == 0) return;
  base::RefStringW result;
  wchar_t* dst = result.GetBuffer(length + 1);
  result.ReleaseBuffer(NormalizeWhitespaceTo(text.GetString(), length, dst));
  text = std::move(result);
}

int NormalizeWhitespaceTo(const wchar_t* src, int length, wchar_t* dst) {
  // A blank run gives at most one space and a break nothing, so dst may be src.
  int n = 0;
  int i = 0;
  if (dst == src) {
    // In place, the text before the first blank or break stays as it is.
    while (i < length && !IsBlankOrBreak(src[i])) ++i;
    n = i;
  }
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
  BAITWARD_DCHECK(n <= length);  // the text never grows: a buffer of its length holds it
  return n;
}

namespace {

// References decoded and blanks normalised in one pass: NormalizeWhitespaceTo of
// DecodeHtmlEntitiesTo. A blank run is held back until the next unit shows whether a line
// break ends it (then it gives nothing). Every unit written stands for one read at least, the
// held-back space for its run: dst may be src. src[0, from) holds neither references nor
// blanks and is already in dst.
int DecodeLinkTextTo(const wchar_t* src, int length, wchar_t* dst, int from) {
  int n = from;
  bool blank = false;  // a blank run read and not yet written
  int i = from;
  while (i < length) {
    if (!blank) {
      // The run up to the next reference, blank or break stands as it is.
      const int end = FindWideCharOrControl(src, i, length, L'&');
      if (dst + n != src + i) {
        for (int k = i; k < end; ++k) dst[n + k - i] = src[k];
      }
      n += end - i;
      i = end;
      if (i >= length) break;
    }
    wchar_t c = src[i];
    if (c == L'&') {
      wchar_t unit = 0;
      const int used = ReadHtmlReference(src, length, i, &unit);
      if (used > 0 && unit == 0) break;  // a zero unit ends the text
      if (used > 0) c = unit;
      i += used > 0 ? used : 1;
    } else {
      ++i;
    }
    if (c <= L' ') {
      if (IsBlank(c)) {
        blank = true;
        continue;
      }
      if (IsLineBreak(c)) {
        blank = false;
        continue;
      }
    }
    if (blank && n > 0) dst[n++] = L' ';
    blank = false;
    dst[n++] = c;
  }
  if (blank && n > 0) dst[n++] = L' ';
  BAITWARD_DCHECK(n <= length);
  return n;
}

}  // namespace

void DecodeLinkText(base::RefStringW& text) {
  const int length = text.GetLength();
  // Most targets and texts have nothing to decode: their block stays, shared or not.
  const int first = FirstToDecode(text.GetString(), length);
  if (first == length) return;
  const wchar_t* before = text.GetString();
  wchar_t* chars = text.GetBuffer(length + 1);
  // A block shared with another string is not written: the string got a new one, and the
  // text is still there in the old block, which the other string keeps.
  if (chars != before) std::memcpy(chars, before, static_cast<size_t>(length) * sizeof(wchar_t));
  text.ReleaseBuffer(DecodeLinkTextTo(chars, length, chars, first));
}

base::RefStringW DecodedLinkText(const base::RefStringW& raw) {
  base::RefStringW text;
  const int length = raw.GetLength();
  if (length == 0) return text;
  wchar_t* chars = text.GetBuffer(length + 1);
  text.ReleaseBuffer(DecodeLinkTextTo(raw.GetString(), length, chars, 0));
  return text;
}

}  // namespace mail

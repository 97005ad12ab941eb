#include "mail/links/plain_text_urls.h"

#include "foundation/base/ascii_char.h"
#include "mail/links/letter_digit.h"

namespace mail {

namespace {

using base::AsciiLower;

// Whether text at i holds the lower-case ASCII word in any case; never reads past length.
bool HasWordAt(const wchar_t* text, int length, int i, const wchar_t* word) {
  for (int k = 0; word[k] != 0; ++k) {
    if (i + k >= length || AsciiLower(text[i + k]) != word[k]) return false;
  }
  return true;
}

// The cheap test of the first letter comes before the class of the character before it.
bool StartsUrl(const wchar_t* text, int length, int i) {
  const wchar_t c = AsciiLower(text[i]);
  if (c != L'h' && c != L'w') return false;
  if (i > 0 && IsLetterOrDigit(text[i - 1])) return false;
  if (c == L'h') return HasWordAt(text, length, i, L"http:") || HasWordAt(text, length, i, L"https:");
  return HasWordAt(text, length, i, L"www.") && i + 4 < length &&
         static_cast<unsigned>(text[i + 4]) > 0x20;
}

bool IsTrailingPunctuation(wchar_t c) { return c == L'.' || c == L'!' || c == L'?'; }

}  // namespace

bool IsUrlDelimiter(wchar_t c) {
  return static_cast<unsigned>(c) <= 0x20 || c == L'<' || c == L'>' || c == L'"';
}

std::vector<HtmlTextSpan> FindPlainTextUrls(const wchar_t* text, int length) {
  std::vector<HtmlTextSpan> urls;
  if (!text) return urls;
  int i = 0;
  while (i < length) {
    if (!StartsUrl(text, length, i)) {
      ++i;
      continue;
    }
    int end = i;
    while (end < length && !IsUrlDelimiter(text[end])) ++end;
    while (end > i && IsTrailingPunctuation(text[end - 1])) --end;
    if (end == i) {
      ++i;
      continue;
    }
    HtmlTextSpan url;
    url.position = i;
    url.length = end - i;
    urls.push_back(url);
    i = end;
  }
  return urls;
}

}  // namespace mail

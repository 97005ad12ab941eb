#include "mail/links/html_tag.h"

#include "foundation/base/ascii_char.h"
#include "foundation/base/dcheck.h"

namespace mail {

namespace {

bool IsTagSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

using base::AsciiLower;
using base::IsAsciiLetterOrDigit;

// Skips white space; false when the text ends.
bool SkipSpace(HtmlScanState& s) {
  while (s.position < s.length && IsTagSpace(s.text[s.position])) ++s.position;
  return s.position < s.length;
}

}  // namespace

bool HtmlNameEquals(const wchar_t* text, int length, const wchar_t* name) {
  int i = 0;
  for (; i < length; ++i) {
    if (name[i] == 0 || AsciiLower(text[i]) != AsciiLower(name[i])) return false;
  }
  return name[i] == 0;
}

int TokenizeTag(HtmlScanState& s, HtmlTagAttributes& tag) {
  tag.text = s.text;
  tag.count = 0;
  tag.name.position = s.position;
  while (s.position < s.length && IsAsciiLetterOrDigit(s.text[s.position])) ++s.position;
  tag.name.length = s.position - tag.name.position;
  if (s.position >= s.length || tag.name.length == 0) return -1;

  for (;;) {
    if (!SkipSpace(s)) return -1;
    if (s.text[s.position] == L'>') {
      ++s.position;
      return 0;
    }
    if (tag.count >= kMaxHtmlAttributes) return -1;

    HtmlAttribute attribute;
    attribute.name.position = s.position;
    while (s.position < s.length) {
      const wchar_t c = s.text[s.position];
      if (IsTagSpace(c) || c == L'=' || c == L'>') break;
      ++s.position;
    }
    attribute.name.length = s.position - attribute.name.position;
    if (attribute.name.length == 0) return -1;
    if (s.position >= s.length) return -1;
    // "<br/>": the slash of an empty-element tag is no attribute.
    if (attribute.name.length == 1 && s.text[attribute.name.position] == L'/' &&
        s.text[s.position] == L'>') {
      ++s.position;
      return 0;
    }

    if (!SkipSpace(s)) return -1;
    if (s.text[s.position] == L'>') {
      ++s.position;
      return 0;
    }
    if (s.text[s.position] != L'=') continue;  // a valueless attribute is not kept
    ++s.position;
    if (!SkipSpace(s)) return -1;

    const wchar_t quote = s.text[s.position];
    if (quote == L'"' || quote == L'\'') {
      attribute.value.position = ++s.position;
      while (s.position < s.length && s.text[s.position] != quote) ++s.position;
      if (s.position >= s.length) return -1;
      attribute.value.length = s.position - attribute.value.position;
      ++s.position;  // the closing quote
    } else {
      attribute.value.position = s.position;
      while (s.position < s.length && !IsTagSpace(s.text[s.position]) &&
             s.text[s.position] != L'>')
        ++s.position;
      if (s.position >= s.length) return -1;
      attribute.value.length = s.position - attribute.value.position;
    }
    BAITWARD_DCHECK(tag.count < kMaxHtmlAttributes);  // the array is not bounds-checked
    tag.attributes[tag.count++] = attribute;
  }
}

base::RefStringW GetHtmlAttribute(const HtmlTagAttributes& tag, const wchar_t* name) {
  for (int i = 0; i < tag.count && i < kMaxHtmlAttributes; ++i) {
    const HtmlAttribute& a = tag.attributes[i];
    if (a.value.length > 0 && HtmlNameEquals(tag.text + a.name.position, a.name.length, name))
      return base::RefStringW(tag.text + a.value.position, a.value.length);
  }
  return base::RefStringW();
}

}  // namespace mail

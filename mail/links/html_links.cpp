#include "mail/links/html_links.h"

#include "foundation/base/ascii_char.h"
#include "foundation/base/dcheck.h"
#include "mail/links/wide_char_search.h"

#include <string_view>

namespace mail {

namespace {

using base::IsAsciiLetter;

// A tag's name against one of ours, its length compared first: most tags are no candidate.
template <size_t N>
bool NameIs(const wchar_t* name, int length, const wchar_t (&expected)[N]) {
  return length == static_cast<int>(N - 1) && HtmlNameEquals(name, length, expected);
}
template <size_t N>
bool NameIs(std::wstring_view name, const wchar_t (&expected)[N]) {
  return NameIs(name.data(), static_cast<int>(name.size()), expected);
}

// Whether text at position starts with the ASCII word, ignoring ASCII case; never reads
// past length.
bool StartsWithWord(const wchar_t* text, int position, int length, const wchar_t* word) {
  int n = 0;
  while (word[n] != 0) ++n;
  return n <= length - position && HtmlNameEquals(text + position, n, word);
}

// "<!--" is open: moves behind the comment's end ("-->" or "--!>"; "<!-->" and "<!--->"
// end at once). False when the comment never ends.
bool SkipComment(HtmlScanState& s) {
  const int open = s.position;
  if (open < s.length && s.text[open] == L'>') {
    s.position = open + 1;
    return true;
  }
  if (open + 1 < s.length && s.text[open] == L'-' && s.text[open + 1] == L'>') {
    s.position = open + 2;
    return true;
  }
  if (s.memo && open >= s.memo->comment_end_missing_from_) return false;
  for (int i = open; i + 2 < s.length; ++i) {
    if (s.text[i] != L'-' || s.text[i + 1] != L'-') continue;
    if (s.text[i + 2] == L'>') {
      s.position = i + 3;
      return true;
    }
    if (s.text[i + 2] == L'!' && i + 3 < s.length && s.text[i + 3] == L'>') {
      s.position = i + 4;
      return true;
    }
  }
  s.reach = s.length;
  if (s.memo) s.memo->comment_end_missing_from_ = open;
  return false;
}

// Moves behind the next ">" outside quotes; a quote left open is -1, no ">" ends the text.
int SkipUnknownTag(HtmlScanState& s) {
  while (s.position < s.length) {
    s.position = HtmlRunEnd(s, HtmlRun::kTagEndOrQuote, s.position);
    if (s.position >= s.length) return 0;
    const wchar_t c = s.text[s.position++];
    if (c == L'>') return 0;
    s.position = HtmlRunEnd(s, c == L'"' ? HtmlRun::kDoubleQuoted : HtmlRun::kSingleQuoted,
                            s.position);
    if (s.position >= s.length) return -1;
    ++s.position;
  }
  return 0;
}

bool IsScriptEndFollower(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L'/' ||
         c == L'>';
}

// Moves onto the "<" of the script's end tag: "</script" in any case followed by a blank,
// "/" or ">". False when there is none.
bool SkipScript(HtmlScanState& s) {
  const int from = s.position;
  if (!(s.memo && from >= s.memo->script_end_missing_from_)) {
    for (int i = from; i + 8 < s.length; ++i) {
      if (s.text[i] == L'<' && s.text[i + 1] == L'/' &&
          StartsWithWord(s.text, i + 2, s.length, L"script") &&
          IsScriptEndFollower(s.text[i + 8])) {
        s.position = i;
        return true;
      }
    }
    if (s.memo) s.memo->script_end_missing_from_ = from;
  }
  s.reach = s.length;
  return false;
}

int ParseEndTag(HtmlScanState& s, std::wstring_view& tagName) {
  const int start = s.position;  // on the "/"
  s.position = HtmlRunEnd(s, HtmlRun::kTagName, s.position + 1);
  if (s.position >= s.length) return -1;
  tagName = std::wstring_view(s.text + start, static_cast<size_t>(s.position - start));
  s.position = HtmlRunEnd(s, HtmlRun::kTagEnd, s.position);
  if (s.position >= s.length) return -1;
  ++s.position;
  return 0;
}

void AddRecord(std::vector<HtmlLink>& links, LinkType type, base::RefStringW url) {
  HtmlLink link;
  link.type = type;
  link.url = std::move(url);
  links.push_back(std::move(link));
}

int ParseStartTag(HtmlScanState& s, std::vector<HtmlLink>& links, std::wstring_view& tagName,
                  HtmlTagAttributes& tag) {
  if (TokenizeTag(s, tag) < 0) return -1;
  const wchar_t* name = s.text + tag.name.position;
  const int length = tag.name.length;
  tagName = std::wstring_view(name, static_cast<size_t>(length));
  if (NameIs(name, length, L"a")) {
    // An anchor always gets its record: its text and images belong to it even without href.
    AddRecord(links, LinkType::Anchor, GetHtmlAttribute(tag, L"href"));
    return 0;
  }
  struct Target {
    const wchar_t* tag;
    const wchar_t* attribute;
    LinkType type;
  };
  static const Target kTargets[] = {
      {L"area", L"href", LinkType::Area},
      {L"form", L"action", LinkType::Form},
      {L"base", L"href", LinkType::Base},
  };
  constexpr int kTargetNameLength = 4;  // every name of kTargets
  for (const Target& t : kTargets) {
    if (length == kTargetNameLength && HtmlNameEquals(name, length, t.tag)) {
      base::RefStringW url = GetHtmlAttribute(tag, t.attribute);
      if (url.GetLength() > 0) AddRecord(links, t.type, std::move(url));
      return 0;
    }
  }
  if (NameIs(name, length, L"script") && !SkipScript(s)) return -1;
  return 0;
}

// ParseHtmlTag with the name left in the text: a stretch of it.
int ParseTag(HtmlScanState& s, std::vector<HtmlLink>& links, std::wstring_view& tagName,
             HtmlTagAttributes& tag) {
  tagName = std::wstring_view();
  tag.text = s.text;
  tag.count = 0;
  tag.name = HtmlTextSpan();
  if (!IsHtmlTagStart(s)) return 0;
  const wchar_t c = s.text[s.position];
  if (c == L'/') return ParseEndTag(s, tagName);
  if (c == L'!' && s.length - s.position >= 3 && s.text[s.position + 1] == L'-' &&
      s.text[s.position + 2] == L'-') {
    s.position += 3;
    return SkipComment(s) ? 0 : -1;
  }
  if (c == L'!' || c == L'?') return SkipUnknownTag(s);
  return ParseStartTag(s, links, tagName, tag);
}

// An open anchor's text: the stretches between its tags, joined once when it ends.
class AnchorText {
 public:
  void Add(int from, int to) {
    if (to <= from) return;
    pieces_.push_back({from, to - from});
    length_ += to - from;
  }
  base::RefStringW Take(const wchar_t* text) {
    base::RefStringW joined;
    joined.Preallocate(length_);
    for (const HtmlTextSpan& piece : pieces_) joined.Append(text + piece.position, piece.length);
    pieces_.clear();
    length_ = 0;
    return joined;
  }
  void Clear() {
    pieces_.clear();
    length_ = 0;
  }

 private:
  std::vector<HtmlTextSpan> pieces_;
  int length_ = 0;
};

}  // namespace

bool IsHtmlTagStart(const HtmlScanState& s) {
  if (s.position >= s.length) return false;
  const wchar_t c = s.text[s.position];
  return IsAsciiLetter(c) || c == L'/' || c == L'!' || c == L'?';
}

int ParseHtmlTag(HtmlScanState& s, std::vector<HtmlLink>& links, base::RefStringW& tagName,
                 HtmlTagAttributes& tag) {
  std::wstring_view name;
  const int result = ParseTag(s, links, name, tag);
  tagName.Assign(name.data(), static_cast<int>(name.size()));
  return result;
}

int ExtractHtmlLinks(const wchar_t* text, int length, std::vector<HtmlLink>& links) {
  if (!text) return -1;
  HtmlScanState s;
  s.text = text;
  s.length = length < 0 ? 0 : length;

  bool inAnchor = false;
  size_t anchor = 0;
  AnchorText collected;  // the open anchor's text so far
  int lastTagEnd = 0;
  std::wstring_view tagName;
  HtmlTagAttributes tag;
  // While a tag attempt starts before the furthest position a failed one looked at, it
  // reads through the memo.
  HtmlRunMemo memo;
  s.memo = &memo;
  int failedReach = 0;

  while (s.position < s.length) {
    s.position = FindWideChar(text, s.position, s.length, L'<');
    if (s.position >= s.length) break;
    ++s.position;
    if (!IsHtmlTagStart(s)) continue;
    const int open = s.position - 1;
    s.inside_failed_tag = open < failedReach;
    if (s.inside_failed_tag) {
      memo.Forget(open);
    } else if (!memo.IsEmpty()) {
      memo.Clear();
    }
    s.reach = s.position;
    if (ParseTag(s, links, tagName, tag) < 0) {
      // A tag that cannot be read is text: its "<" counts like any other character.
      if (s.reach + 1 > failedReach) failedReach = s.reach + 1;
      s.position = open + 1;
      continue;
    }
    BAITWARD_DCHECK(s.position > open && s.position <= s.length);
    if (inAnchor) collected.Add(lastTagEnd, open);
    lastTagEnd = s.position;

    if (NameIs(tagName, L"img")) {
      if (inAnchor) {
        HtmlLink& a = links[anchor];
        a.imageInAnchor = true;
        if (GetHtmlAttribute(tag, L"usemap").GetLength() > 0) a.imageHasUsemap = true;
        a.imageText = GetHtmlAttribute(tag, L"alt");
        if (a.imageText.GetLength() == 0) a.imageText = GetHtmlAttribute(tag, L"title");
      }
    } else if (NameIs(tagName, L"form")) {
      if (inAnchor) links[anchor].formInAnchor = true;
    } else if (NameIs(tagName, L"a")) {
      if (inAnchor) links[anchor].text = collected.Take(text);
      collected.Clear();
      BAITWARD_DCHECK(!links.empty());  // an anchor always gets its record
      anchor = links.size() - 1;
      inAnchor = true;
    } else if (NameIs(tagName, L"/a")) {
      if (inAnchor) links[anchor].text = collected.Take(text);
      collected.Clear();
      inAnchor = false;
    }
  }
  return 0;
}

}  // namespace mail

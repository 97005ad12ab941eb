/*
 * Cuts a start tag into its name and attributes, stored as positions in the scanned text.
 * TokenizeTag drives the reading; HtmlRunEnd measures each stretch of characters, raises the
 * state's reach and either scans directly or, inside a failed tag, asks the HtmlRunMemo. A stretch
 * that ends at the text's length means the text ran out, which fails the tag. The memo learns of a
 * failure only when TokenizeTag reports it, so its calls must stay wrapped around the reading.
 */
#include "mail/links/html_tag.h"

#include <climits>

#include "foundation/base/ascii_char.h"
#include "foundation/base/dcheck.h"
#include "mail/links/wide_char_search.h"

namespace mail {

namespace {

// These blanks both end a name or unquoted value and are skipped between them. A character that
// did only the first would leave an empty attribute name behind, which fails the tag.
bool IsTagSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

using base::AsciiLower;
using base::IsAsciiLetterOrDigit;

// Skips the stretch of kind; false when the text ends.
bool Skip(HtmlScanState& s, HtmlRun kind) {
  s.position = HtmlRunEnd(s, kind, s.position);
  return s.position < s.length;
}

}  // namespace

namespace {

// The end of the stretch of kind in text[from, limit): one loop per kind, its test inline.
template <typename Ends>
int ScanTo(const wchar_t* text, int from, int limit, Ends ends) {
  while (from < limit && !ends(text[from])) ++from;
  return from;
}

// The limit need not be the end of the text: the memo passes the start of a stretch it knows. A
// result equal to limit only says that nothing before it ended the stretch.
int ScanRun(const wchar_t* text, int from, int limit, HtmlRun kind) {
  switch (kind) {
    case HtmlRun::kTagName:
      return ScanTo(text, from, limit, [](wchar_t c) { return !IsAsciiLetterOrDigit(c); });
    case HtmlRun::kSpace:
      return ScanTo(text, from, limit, [](wchar_t c) { return !IsTagSpace(c); });
    case HtmlRun::kSpaceOrSlash:
      return ScanTo(text, from, limit, [](wchar_t c) { return !IsTagSpace(c) && c != L'/'; });
    case HtmlRun::kAttributeName:
      return ScanTo(text, from, limit, [](wchar_t c) {
        return IsTagSpace(c) || c == L'=' || c == L'>' || c == L'/';
      });
    case HtmlRun::kValue:
      return ScanTo(text, from, limit, [](wchar_t c) { return IsTagSpace(c) || c == L'>'; });
    case HtmlRun::kDoubleQuoted: return FindWideChar(text, from, limit, L'"');
    case HtmlRun::kSingleQuoted: return FindWideChar(text, from, limit, L'\'');
    case HtmlRun::kTagEnd: return FindWideChar(text, from, limit, L'>');
    case HtmlRun::kTagEndOrQuote:
      return ScanTo(text, from, limit,
                    [](wchar_t c) { return c == L'>' || c == L'"' || c == L'\''; });
    case HtmlRun::kCount: break;
  }
  return from;
}

}  // namespace

// Tests one character against the same sets that ScanRun searches for, so a change to a kind has
// to be made in both. For kCount both end at once.
bool EndsHtmlRun(HtmlRun kind, wchar_t c) {
  switch (kind) {
    case HtmlRun::kTagName: return !IsAsciiLetterOrDigit(c);
    case HtmlRun::kSpace: return !IsTagSpace(c);
    case HtmlRun::kSpaceOrSlash: return !IsTagSpace(c) && c != L'/';
    case HtmlRun::kAttributeName: return IsTagSpace(c) || c == L'=' || c == L'>' || c == L'/';
    case HtmlRun::kValue: return IsTagSpace(c) || c == L'>';
    case HtmlRun::kDoubleQuoted: return c == L'"';
    case HtmlRun::kSingleQuoted: return c == L'\'';
    case HtmlRun::kTagEnd: return c == L'>';
    case HtmlRun::kTagEndOrQuote: return c == L'>' || c == L'"' || c == L'\'';
    case HtmlRun::kCount: break;
  }
  return true;
}

HtmlRunMemo::HtmlRunMemo()
    : comment_end_missing_from_(INT_MAX), script_end_missing_from_(INT_MAX) {}

// With the stretch 10 to 20 stored as 20 -> 10, a call from 15 returns 20 without reading. A call
// from 5 reads only 5 to 9: if nothing ends there, the entry becomes 20 -> 5 and the answer is 20;
// if position 7 ends it, 7 -> 5 is added.
int HtmlRunMemo::End(const wchar_t* text, int length, HtmlRun kind, int from) {
  std::map<int, int>& runs = runs_[static_cast<int>(kind)];
  auto next = runs.upper_bound(from);  // the first known stretch ending behind from
  if (next != runs.end() && next->second <= from) return next->first;
  const int limit = next != runs.end() ? next->second : length;
  const int i = ScanRun(text, from, limit, kind);
  if (next != runs.end() && i == limit) {
    next->second = from;  // ran into the known stretch: it starts here now
    return next->first;
  }
  // An empty stretch is not stored: its end would equal from, and the lookup above finds only ends
  // behind from.
  if (i > from) runs.emplace(i, from);
  return i;
}

void HtmlRunMemo::TagFailed(bool byLimit) {
  for (const NameStart& name : tag_names_) {
    FailedPath& path = failed_paths_[name.position];
    if (byLimit) {
      if (name.count < path.least_counted_at_limit) path.least_counted_at_limit = name.count;
    } else if (name.count > path.most_counted_without_limit) {
      path.most_counted_without_limit = name.count;
    }
  }
  tag_names_.clear();
}

// A tag arriving with fewer stored attributes meets the limit no earlier, so it runs into the same
// other failure; one arriving with more meets the limit no later. After a failure without the
// limit at 5 stored, 3 fails too, while 6 is undecided and must be read.
bool HtmlRunMemo::FailsFrom(int position, int count) const {
  auto found = failed_paths_.find(position);
  if (found == failed_paths_.end()) return false;
  return count <= found->second.most_counted_without_limit ||
         count >= found->second.least_counted_at_limit;
}

void HtmlRunMemo::Forget(int position) {
  for (auto& runs : runs_) runs.erase(runs.begin(), runs.upper_bound(position));
  failed_paths_.erase(failed_paths_.begin(), failed_paths_.upper_bound(position));
}

// The two missing-from positions are kept: a search that found nothing up to the end of the text
// finds nothing from a later position either. IsEmpty does not count them.
void HtmlRunMemo::Clear() {
  for (auto& runs : runs_) runs.clear();
  failed_paths_.clear();
}

bool HtmlRunMemo::IsEmpty() const {
  for (const auto& runs : runs_) {
    if (!runs.empty()) return false;
  }
  return failed_paths_.empty();
}

int HtmlRunEnd(HtmlScanState& s, HtmlRun kind, int from) {
  BAITWARD_DCHECK(from >= 0 && from <= s.length);
  int end;
  if (s.memo && s.inside_failed_tag) {
    end = s.memo->End(s.text, s.length, kind, from);
  } else {
    end = ScanRun(s.text, from, s.length, kind);
  }
  // The reach also moves when the memo answers without reading, so it does not depend on which
  // branch ran.
  if (end > s.reach) s.reach = end;
  return end;
}

// The test for the name's end comes first, so a longer text never reads past the name. The final
// test refuses a text that is only a prefix: "hr" against "href" stops at "e".
bool HtmlNameEquals(const wchar_t* text, int length, const wchar_t* name) {
  int i = 0;
  for (; i < length; ++i) {
    if (name[i] == 0 || AsciiLower(text[i]) != AsciiLower(name[i])) return false;
  }
  return name[i] == 0;
}

namespace {

int ReadStartTag(HtmlScanState& s, HtmlTagAttributes& tag, bool* byLimit) {
  tag.text = s.text;
  tag.count = 0;
  tag.name.position = s.position;
  s.position = HtmlRunEnd(s, HtmlRun::kTagName, s.position);
  tag.name.length = s.position - tag.name.position;
  if (s.position >= s.length || tag.name.length == 0) return -1;

  for (;;) {
    // A "/" before an attribute name is read like a blank ("<a/href=x>", "<br/>").
    if (!Skip(s, HtmlRun::kSpaceOrSlash)) return -1;
    if (s.text[s.position] == L'>') {
      ++s.position;
      return 0;
    }
    if (s.memo) {
      if (s.inside_failed_tag && s.memo->FailsFrom(s.position, tag.count)) return -1;
      // Names are noted outside a failed tag as well, so the first tag to fail already leaves its
      // path for the tags tried inside it.
      s.memo->NoteAttributeName(s.position, tag.count);
    }
    // Checked when another name begins: 64 stored attributes followed by ">" still make a tag, but
    // a further name fails it even if it would have no value.
    if (tag.count >= kMaxHtmlAttributes) {
      *byLimit = true;
      return -1;
    }

    HtmlAttribute attribute;
    attribute.name.position = s.position;
    s.position = HtmlRunEnd(s, HtmlRun::kAttributeName, s.position);
    attribute.name.length = s.position - attribute.name.position;
    // Blanks, "/" and ">" are dealt with above, so an empty name means a "=" without one, as in
    // "<a =x>".
    if (attribute.name.length == 0) return -1;
    if (s.position >= s.length) return -1;

    if (!Skip(s, HtmlRun::kSpace)) return -1;
    if (s.text[s.position] == L'>') {
      ++s.position;
      return 0;
    }
    if (s.text[s.position] != L'=') continue;  // a valueless attribute is not kept
    ++s.position;
    if (!Skip(s, HtmlRun::kSpace)) return -1;

    const wchar_t quote = s.text[s.position];
    // Only a quoted value can hold blanks or ">". Unquoted, "/" belongs to the value: "<a
    // href=x/>" gives "x/", and "<a href=>" stores an empty value and closes at the next turn.
    if (quote == L'"' || quote == L'\'') {
      attribute.value.position = ++s.position;
      s.position = HtmlRunEnd(s, quote == L'"' ? HtmlRun::kDoubleQuoted : HtmlRun::kSingleQuoted,
                              s.position);
      if (s.position >= s.length) return -1;
      attribute.value.length = s.position - attribute.value.position;
      ++s.position;  // the closing quote
    } else {
      attribute.value.position = s.position;
      s.position = HtmlRunEnd(s, HtmlRun::kValue, s.position);
      if (s.position >= s.length) return -1;
      attribute.value.length = s.position - attribute.value.position;
    }
    BAITWARD_DCHECK(tag.count < kMaxHtmlAttributes);  // the array is not bounds-checked
    tag.attributes[tag.count++] = attribute;
  }
}

}  // namespace

// On failure the position stays where reading stopped and tag holds what was read until then; a
// caller that wants to resume behind the "<" has to keep that position itself.
int TokenizeTag(HtmlScanState& s, HtmlTagAttributes& tag) {
  if (s.memo) s.memo->BeginTag();
  bool byLimit = false;
  const int result = ReadStartTag(s, tag, &byLimit);
  if (result < 0 && s.memo) s.memo->TagFailed(byLimit);
  return result;
}

// Empty values are passed over, so with href="" before href="x" the result is "x".
base::RefStringW GetHtmlAttribute(const HtmlTagAttributes& tag, const wchar_t* name) {
  for (int i = 0; i < tag.count && i < kMaxHtmlAttributes; ++i) {
    const HtmlAttribute& a = tag.attributes[i];
    if (a.value.length > 0 && HtmlNameEquals(tag.text + a.name.position, a.name.length, name))
      return base::RefStringW(tag.text + a.value.position, a.value.length);
  }
  return base::RefStringW();
}

}  // namespace mail

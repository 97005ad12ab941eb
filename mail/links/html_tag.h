// The tag reader of the HTML link scanner: the name and attributes of one start tag, kept as
// positions into the mail's text so that reading a tag copies nothing.
#pragma once

#include "foundation/base/ref_string.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace mail {

// The kinds of stretch that the tag reader reads, each ended by its own set of characters.
enum class HtmlRun : int {
  kTagName,        // ASCII letters and digits
  kSpace,          // blanks
  kSpaceOrSlash,   // blanks and "/" (before an attribute name)
  kAttributeName,  // up to a blank, "=", ">" or "/"
  kValue,          // an unquoted value: up to a blank or ">"
  kDoubleQuoted,   // up to '"'
  kSingleQuoted,   // up to "'"
  kTagEnd,         // up to ">"
  kTagEndOrQuote,  // up to ">", '"' or "'"
  kCount,
};

// What the tag attempts inside a failed tag have read already. A tag that fails is text, and
// the scan tries the "<" characters inside it again; a stretch that one of them read is not
// read again by the next (the end of the stretch is remembered), and a search for a comment
// or script end that failed once fails at once from any later position. So each character
// is read a bounded number of times however many tags fail over it. Used only while the scan
// is inside a failed tag; its entries are dropped once the scan has passed them.
class HtmlRunMemo {
 public:
  // The end of the stretch of kind that starts at from (the first position whose character
  // ends it, or length), remembered.
  int End(const wchar_t* text, int length, HtmlRun kind, int from);
  // Drops the stretches that end at or before position.
  void Forget(int position);
  void Clear();
  bool IsEmpty() const;

  // The positions where the current start tag began an attribute name, with the count of
  // attributes stored before it.
  void BeginTag() { tag_names_.clear(); }
  void NoteAttributeName(int position, int count) { tag_names_.push_back({position, count}); }
  // The current start tag failed (by the attribute limit or otherwise): a later tag that
  // reaches one of its attribute names follows the same path from there and fails the same
  // way, when its count of attributes cannot make the limit come earlier or later.
  void TagFailed(bool byLimit);
  bool FailsFrom(int position, int count) const;

  // The smallest position from which a search for a comment end and for a script end tag
  // found none (INT_MAX: none failed yet).
  int comment_end_missing_from_;
  int script_end_missing_from_;

  HtmlRunMemo();

 private:
  struct NameStart {
    int position;
    int count;
  };
  struct FailedPath {
    int most_counted_without_limit = -1;  // failed otherwise with this many stored
    int least_counted_at_limit = INT32_MAX;  // failed at the limit from this many stored
  };
  std::map<int, int> runs_[static_cast<int>(HtmlRun::kCount)];  // end -> first start read
  std::vector<NameStart> tag_names_;
  std::map<int, FailedPath> failed_paths_;  // attribute name position -> how tags failed
};

struct HtmlScanState {
  const wchar_t* text = nullptr;
  int position = 0;
  int length = 0;
  // The furthest position the current tag attempt has looked at.
  int reach = 0;
  // What failed tag attempts read; stretches are read through it while inside_failed_tag.
  HtmlRunMemo* memo = nullptr;
  bool inside_failed_tag = false;
};

// Whether c ends a stretch of kind.
bool EndsHtmlRun(HtmlRun kind, wchar_t c);

// The end of the stretch of kind from position from (the memo's answer when one is set);
// updates the state's reach.
int HtmlRunEnd(HtmlScanState& state, HtmlRun kind, int from);

// A stretch of the scanned text.
struct HtmlTextSpan {
  int position = 0;
  int length = 0;
};

struct HtmlAttribute {
  HtmlTextSpan name;
  HtmlTextSpan value;
};

// A tag carrying more attributes than this fails to parse.
constexpr int kMaxHtmlAttributes = 64;

// One start tag: its name and up to kMaxHtmlAttributes attributes, each pointing into text.
struct HtmlTagAttributes {
  const wchar_t* text = nullptr;
  HtmlTextSpan name;
  std::array<HtmlAttribute, kMaxHtmlAttributes> attributes{};
  int count = 0;
};

// Reads the name and attributes of a start tag whose name starts at the current position and
// leaves the position behind the closing ">". 0, or -1 when the text ends inside the tag, an
// attribute name is empty or the tag holds more than kMaxHtmlAttributes attributes.
int TokenizeTag(HtmlScanState& state, HtmlTagAttributes& tag);

// The value of the first attribute called name (compared ignoring ASCII case) whose value is
// not empty; empty when there is none.
base::RefStringW GetHtmlAttribute(const HtmlTagAttributes& tag, const wchar_t* name);

// Whole-name comparison of a stretch of text with an ASCII name, ignoring ASCII case.
bool HtmlNameEquals(const wchar_t* text, int length, const wchar_t* name);

}  // namespace mail

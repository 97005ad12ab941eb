// The tag reader of the HTML link scanner: the name and attributes of one start tag, kept as
// positions into the mail's text so that reading a tag copies nothing.
#pragma once

#include "foundation/base/ref_string.h"

#include <array>

namespace mail {

struct HtmlScanState {
  const wchar_t* text = nullptr;
  int position = 0;
  int length = 0;
};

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

// One left-to-right pass over a mail's HTML body that lists the elements naming a target:
// anchors, image-map areas, forms and base references, with what each anchor shows. Nothing
// is decoded or judged here; the link evaluation does that.
#pragma once

#include "foundation/base/ref_string.h"
#include "mail/links/html_tag.h"

#include <cstdint>
#include <vector>

namespace mail {

enum class LinkType : int32_t {
  Anchor = 0,  // "a", target from "href"
  Area = 1,    // "area", target from "href"
  Form = 2,    // "form", target from "action"
  Base = 3,    // "base", from "href"
};

struct HtmlLink {
  LinkType type = LinkType::Anchor;
  base::RefStringW url;        // as written in the HTML; empty only for an anchor
  base::RefStringW text;       // an anchor's text, tags dropped, not decoded
  base::RefStringW imageText;  // "alt" (else "title") of the anchor's last image
  bool imageInAnchor = false;
  bool imageHasUsemap = false;
  bool formInAnchor = false;
};

// Whether the character at the state's position, just behind a "<", opens a tag. Any other
// "<" is text, as browsers read "a < b" or "<3".
bool IsHtmlTagStart(const HtmlScanState& state);

// Reads the tag whose "<" lies just before the current position and leaves the position
// behind it (for a script element: on the "<" of its end tag). Appends the record of an
// anchor, area, form or base element to links. tagName is the start tag's name, "/" and the
// name for an end tag, empty for comments and declarations. 0, or -1 when the tag cannot be
// read to its end (the scan then reads its "<" as text). A "<" that opens no tag is left
// alone: 0, empty name, position unchanged.
int ParseHtmlTag(HtmlScanState& state, std::vector<HtmlLink>& links, base::RefStringW& tagName,
                 HtmlTagAttributes& tag);

// Appends one record per element to links, in document order. A tag that cannot be read is
// text, as browsers show it, and the scan goes on behind its "<". 0, or -1 for a null text.
int ExtractHtmlLinks(const wchar_t* text, int length, std::vector<HtmlLink>& links);

}  // namespace mail

// How the links of an HTML body enter a mail's LinkCollection. The mail item calls this while
// it is filled (as ::EvaluateHtmlLinks from its member of the same name).
#pragma once

namespace mail {

class LinkCollection;

// Adds the links of an HTML text (length in UTF-16 units, -1 up to its terminating zero):
// each anchor, area and form target, decoded, resolved against the document's "http:" or
// "https:" base, with the flags of its element. Mail addresses and other schemes are no
// links. When a tag cannot be read, the links before it still count.
void EvaluateHtmlLinks(LinkCollection& links, const wchar_t* html, int length = -1);

}  // namespace mail

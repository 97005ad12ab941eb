// How the links of a plain-text body enter a mail's LinkCollection. The mail item calls this
// while it is filled (as ::ScanPlainText from its member of the same name).
#pragma once

namespace mail {

class LinkCollection;

// Adds every URL written out in the text (length in UTF-16 units, -1 up to its terminating
// zero) as a link whose text is the URL itself; always true.
bool ScanPlainText(LinkCollection& links, const wchar_t* text, int length = -1);

}  // namespace mail

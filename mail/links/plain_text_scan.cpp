/*
 * Turns each stretch that FindPlainTextUrls reports into one AddLink call, in text order.
 */
#include "mail/links/plain_text_scan.h"

#include "foundation/base/ref_string.h"
#include "mail/links/link_collection.h"
#include "mail/links/plain_text_urls.h"

#include <string>

namespace mail {

bool ScanPlainText(LinkCollection& links, const wchar_t* text, int length) {
  if (!text) return true;
  if (length < 0) length = base::StringLengthW(text, -1);
  for (const HtmlTextSpan& span : FindPlainTextUrls(text, length)) {
    // A span is only a position and a length inside the text; the copy gives it the terminating
    // zero that c_str() promises.
    const std::wstring url(text + span.position, static_cast<size_t>(span.length));
    links.AddLink(url.c_str(), url.c_str(), kLinkOwnText);
  }
  return true;
}

}  // namespace mail

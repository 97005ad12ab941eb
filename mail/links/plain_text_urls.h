// Finding the web addresses written out in running text ("http:", "https:", "www.").
#pragma once

#include "mail/links/html_tag.h"

#include <vector>

namespace mail {

bool IsUrlDelimiter(wchar_t c);

// The URLs of text[0, length) in order, as stretches of the text. A URL starts at "http:",
// "https:" (any case) or "www." followed by a visible character, where the character before
// is no letter or digit; it runs to the next delimiter, without trailing ".", "!" and "?".
std::vector<HtmlTextSpan> FindPlainTextUrls(const wchar_t* text, int length);

}  // namespace mail

#include "mail/links/link_evaluation.h"

#include "foundation/base/ascii_char.h"
#include "foundation/base/ref_string.h"
#include "foundation/base/url_codec.h"
#include "mail/links/html_entities.h"
#include "mail/links/html_links.h"
#include "mail/links/link_collection.h"
#include "mail/links/link_text.h"

#include <vector>

namespace mail {

namespace {

using base::RefStringW;

using base::AsciiLower;

bool StartsWithNoCase(const RefStringW& s, const wchar_t* prefix) {
  const wchar_t* p = s.GetString();
  const int length = s.GetLength();
  for (int i = 0; prefix[i] != 0; ++i) {
    if (i >= length || AsciiLower(p[i]) != prefix[i]) return false;
  }
  return true;
}

bool IsWebAddress(const RefStringW& s) {
  return StartsWithNoCase(s, L"http:") || StartsWithNoCase(s, L"https:");
}

// Position of needle in s at or after from; -1 when absent.
int Find(const RefStringW& s, const wchar_t* needle, int from) {
  int n = 0;
  while (needle[n] != 0) ++n;
  const wchar_t* p = s.GetString();
  for (int i = from; i + n <= s.GetLength(); ++i) {
    int k = 0;
    while (k < n && p[i + k] == needle[k]) ++k;
    if (k == n) return i;
  }
  return -1;
}

RefStringW DecodeText(const RefStringW& raw) {
  RefStringW decoded;
  DecodeHtmlEntities(raw.GetString(), raw.GetLength(), decoded);
  NormalizeWhitespace(decoded);
  return decoded;
}

RefStringW DecodeUrl(const RefStringW& raw) { return DecodeText(base::UrlDecode(raw)); }

LinkFlags FlagsOfElement(const HtmlLink& record) {
  LinkFlags flags = 0;
  switch (record.type) {
    case LinkType::Anchor: flags = kLinkAnchor; break;
    case LinkType::Area: flags = kLinkArea; break;
    case LinkType::Form: flags = kLinkForm; break;
    case LinkType::Base: break;
  }
  if (record.imageHasUsemap) flags |= kLinkUsemapImage;
  if (record.formInAnchor) flags |= kLinkFormInAnchor;
  return flags;
}

void AddWithText(LinkCollection& links, const RefStringW& target, const HtmlLink& record,
                 const RefStringW& text, LinkFlags flags) {
  if (text.GetLength() > 0) {
    links.AddLink(target.GetString(), text.GetString(), flags | kLinkOwnText);
  } else if (record.imageInAnchor) {
    links.AddLink(target.GetString(), DecodeText(record.imageText).GetString(),
                  flags | kLinkImageText);
  } else {
    links.AddLink(target.GetString(), L"", flags);
  }
}

}  // namespace

void EvaluateHtmlLinks(LinkCollection& links, const wchar_t* html, int length) {
  if (!html) return;
  if (length < 0) length = base::StringLengthW(html, -1);
  std::vector<HtmlLink> records;
  // A tag that cannot be read ends the scan; the links found before it still count, so that
  // one broken tag at the end cannot hide a mail's links from the check.
  ExtractHtmlLinks(html, length, records);

  RefStringW documentBase;
  for (const HtmlLink& record : records) {
    const RefStringW url = DecodeUrl(record.url);
    if (url.GetLength() == 0) continue;
    if (record.type == LinkType::Base) {
      if (IsWebAddress(url)) documentBase = url;
      continue;
    }
    const LinkFlags flags = FlagsOfElement(record);
    const RefStringW text = DecodeText(record.text);

    if (StartsWithNoCase(url, L"mailto")) continue;
    if (IsWebAddress(url)) {
      AddWithText(links, url, record, text, flags);
    } else if (StartsWithNoCase(url, L"javascript:")) {
      const int start = Find(url, L"http:", 0);
      if (start < 0) continue;
      const int end = Find(url, L"'", start);
      if (end < 0) continue;
      const RefStringW target(url.GetString() + start, end - start);
      links.AddLink(target.GetString(), text.GetString(), flags | kLinkFromJavascript);
    } else if (Find(url, L":", 0) >= 0) {
      continue;  // another scheme
    } else if (url.GetString()[0] == L'#') {
      AddWithText(links, url, record, text, flags | kLinkInPage);
    } else {
      RefStringW target = documentBase;
      target.AppendChar(L'/');
      target.AppendString(url);
      AddWithText(links, target, record, text, flags);
    }
  }
}

}  // namespace mail

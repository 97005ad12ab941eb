#include "mail/links/link_evaluation.h"

#include "foundation/base/ascii_char.h"
#include "foundation/base/ref_string.h"
#include "foundation/base/url_codec.h"
#include "mail/links/html_entities.h"
#include "mail/links/host_rules.h"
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

// Whether URL decoding would change the text: only "%" and "+" do.
bool HasUrlEscapes(const RefStringW& s) {
  const wchar_t* p = s.GetString();
  for (int i = 0, n = s.GetLength(); i < n; ++i) {
    if (p[i] == L'%' || p[i] == L'+') return true;
  }
  return false;
}

// The decoded target (escapes, then references and blanks) and the target as written
// (references and blanks only), on which its host is found. The record's own text becomes
// the written form; without escapes both are the same text.
void DecodeTarget(RefStringW& record, RefStringW* url) {
  if (HasUrlEscapes(record)) {
    base::UrlDecode(record, url);  // into the block url kept from the last link
    DecodeLinkText(*url);
    DecodeLinkText(record);
  } else {
    DecodeLinkText(record);
    *url = record;
  }
}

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

// The longest URL the platform's browser controls take; a base is cut to it (its scheme and
// authority stay whole), so that a long base cannot make every relative link long.
constexpr int kMaxBaseLength = 2083;
// Stored link text may reach this many times the text the links come from, plus the slack
// below, before new relative targets are stored shortened.
constexpr size_t kStoredTextFactor = 8;
constexpr size_t kStoredTextSlack = 65536;

// Length of "http:" or "https:" and the slashes behind it; 0 for any other text.
int SchemeAndSlashes(const RefStringW& s) {
  int i;
  if (StartsWithNoCase(s, L"http:")) {
    i = 5;
  } else if (StartsWithNoCase(s, L"https:")) {
    i = 6;
  } else {
    return 0;
  }
  const wchar_t* p = s.GetString();
  while (i < s.GetLength() && (p[i] == L'/' || p[i] == L'\\')) ++i;
  return i;
}

// Length of scheme, slashes and host part (user information and port included).
int AuthorityLength(const RefStringW& s) {
  int i = SchemeAndSlashes(s);
  if (i == 0) return 0;
  const wchar_t* p = s.GetString();
  while (i < s.GetLength() && p[i] != L'/' && p[i] != L'?' && p[i] != L'#' && p[i] != L'\\') ++i;
  return i;
}

// Cuts a base to kMaxBaseLength, its scheme and authority kept whole (without the user
// information when that is what makes them too long). False when even that is too long.
bool CutBase(RefStringW& base) {
  if (base.GetLength() <= kMaxBaseLength) return true;
  int authority = AuthorityLength(base);
  if (authority > kMaxBaseLength) {
    const int hostStart = SchemeAndSlashes(base);
    const wchar_t* p = base.GetString();
    int at = -1;
    for (int i = authority; i > hostStart; --i) {
      if (p[i - 1] == L'@') {
        at = i;
        break;
      }
    }
    if (at < 0 || authority - (at - hostStart) > kMaxBaseLength) return false;
    RefStringW cut(p, hostStart);
    cut.Append(p + at, base.GetLength() - at);
    base = std::move(cut);
  }
  if (base.GetLength() > kMaxBaseLength) base = RefStringW(base.GetString(), kMaxBaseLength);
  return true;
}

// The document's base: its decoded text (the start of stored relative targets), and where
// its relative links lead, found once on the undecoded text.
struct DocumentBase {
  RefStringW decoded;
  int decodedAuthority = 0;
  HostAndDomain where;
};

void SetBase(DocumentBase& base, RefStringW decoded, RefStringW raw) {
  base = DocumentBase();
  if (!CutBase(decoded) || !CutBase(raw)) return;  // as if there were no base
  base.decodedAuthority = AuthorityLength(decoded);
  base.decoded = std::move(decoded);
  base.where = SplitHostAndDomain(raw.GetString());
}

struct ShownText {
  RefStringW text;
  LinkFlags flags;
};

ShownText TextOf(HtmlLink& record, const RefStringW& text, LinkFlags flags) {
  if (text.GetLength() > 0) return {text, flags | kLinkOwnText};
  if (record.imageInAnchor) {
    DecodeLinkText(record.imageText);
    return {record.imageText, flags | kLinkImageText};
  }
  return {RefStringW(), flags};
}

void AddShown(LinkCollection& links, const RefStringW& target, const ShownText& shown,
              const HostAndDomain& where) {
  links.AddLink(target.GetString(), shown.text.GetString(), shown.flags, where);
}

}  // namespace

void EvaluateHtmlLinks(LinkCollection& links, const wchar_t* html, int length) {
  if (!html) return;
  if (length < 0) length = base::StringLengthW(html, -1);
  std::vector<HtmlLink> records;
  // Tags that cannot be read are text; every link of the mail is found.
  ExtractHtmlLinks(html, length, records);
  const size_t budget = kStoredTextFactor * static_cast<size_t>(length) + kStoredTextSlack;

  DocumentBase documentBase;
  // One host split, reused from link to link.
  HostAndDomain where;
  RefStringW url;
  for (HtmlLink& record : records) {
    // Hosts are found as a browser finds them: before the escapes are decoded.
    DecodeTarget(record.url, &url);
    if (url.GetLength() == 0) continue;
    const RefStringW& written = record.url;
    if (record.type == LinkType::Base) {
      if (IsWebAddress(url)) SetBase(documentBase, url, written);
      continue;
    }
    const LinkFlags flags = FlagsOfElement(record);
    DecodeLinkText(record.text);
    const RefStringW& text = record.text;

    if (StartsWithNoCase(url, L"mailto")) continue;
    if (IsWebAddress(url)) {
      SplitHostAndDomain(written.GetString(), &where);
      AddShown(links, url, TextOf(record, text, flags), where);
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
      SplitHostAndDomain(written.GetString(), &where);
      AddShown(links, url, TextOf(record, text, flags | kLinkInPage), where);
    } else {
      const ShownText shown = TextOf(record, text, flags);
      const size_t textUnits = static_cast<size_t>(shown.text.GetLength());
      RefStringW target = documentBase.decoded;
      target.AppendChar(L'/');
      target.AppendString(url);
      // A new relative target that would pass the budget is stored shortened: the base's
      // scheme and authority and the URL, else the URL alone.
      if (!links.HasLink(target.GetString(), shown.text.GetString(), documentBase.where) &&
          links.GetStoredUnits() + static_cast<size_t>(target.GetLength()) + textUnits > budget) {
        target = RefStringW(documentBase.decoded.GetString(), documentBase.decodedAuthority);
        target.AppendChar(L'/');
        target.AppendString(url);
        if (links.GetStoredUnits() + static_cast<size_t>(target.GetLength()) + textUnits > budget) {
          target = RefStringW(L"/", 1);
          target.AppendString(url);
        }
      }
      AddShown(links, target, shown, documentBase.where);
    }
  }
}

}  // namespace mail

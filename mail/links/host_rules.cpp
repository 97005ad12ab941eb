#include "mail/links/host_rules.h"

#include "foundation/base/ascii_char.h"
#include "mail/links/domain_table.h"
#include "mail/links/idn_host.h"
#include "mail/links/ip_address.h"

namespace mail {

namespace {

using base::AsciiLower;

bool StartsWithNoCase(const wchar_t* text, const wchar_t* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (*text == 0 || AsciiLower(*text) != *prefix) return false;
  }
  return true;
}

// A browser treats a backslash in an http address as a slash.
bool IsSlash(wchar_t c) { return c == L'/' || c == L'\\'; }

// Where a browser ends the authority part of an http address.
bool EndsHostPart(wchar_t c) { return IsSlash(c) || c == L'?' || c == L'#'; }

// What a link text may start with and still be shown as starting with a URL.
bool IsShownBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\f' || c == 0x00A0; }

const wchar_t* SkipShownBlanks(const wchar_t* text) {
  while (IsShownBlank(*text)) ++text;
  return text;
}

// As UrlDecode reads an escape's digits: any other character counts as 0.
unsigned EscapeDigit(wchar_t c) {
  const int value = base::HexDigitValue(c);
  return value < 0 ? 0u : static_cast<unsigned>(value);
}

// A character that no domain may hold, when an escape gives it.
bool IsForbiddenInDomain(uint32_t c) {
  if (c <= 0x20 || c == 0x7F) return true;
  switch (c) {
    case '#': case '%': case '/': case ':': case '<': case '>': case '?': case '@':
    case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// Appends the code points of one run of escaped bytes read as UTF-8; false when the run is
// not valid UTF-8 or gives a forbidden character.
bool AppendUtf8Run(const unsigned char* bytes, size_t count, std::wstring& out) {
  size_t i = 0;
  while (i < count) {
    const unsigned char b = bytes[i];
    uint32_t code;
    size_t more;
    uint32_t minimum;
    if (b < 0x80) {
      code = b;
      more = 0;
      minimum = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
      code = b & 0x1F;
      more = 1;
      minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      code = b & 0x0F;
      more = 2;
      minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      code = b & 0x07;
      more = 3;
      minimum = 0x10000;
    } else {
      return false;
    }
    if (count - i - 1 < more) return false;
    for (size_t k = 1; k <= more; ++k) {
      const unsigned char c = bytes[i + k];
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (IsForbiddenInDomain(code)) return false;
    if (code >= 0x10000 && sizeof(wchar_t) == 2) {
      code -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(code));
    }
    i += 1 + more;
  }
  return true;
}

}  // namespace

namespace {

// ExtractHost into host (emptied when there is none).
void ExtractHostInto(const wchar_t* url, int32_t* port, std::wstring& host) {
  host.clear();
  if (port) *port = -1;
  if (!url) return;

  size_t start;
  if (StartsWithNoCase(url, L"http:")) {
    start = 5;
  } else if (StartsWithNoCase(url, L"https:")) {
    start = 6;
  } else if (StartsWithNoCase(url, L"www.")) {
    start = 0;
  } else {
    return;
  }
  // A browser skips any number of slashes and backslashes behind the scheme.
  if (start != 0) {
    while (IsSlash(url[start])) ++start;
  }

  size_t end = start;
  while (url[end] && !EndsHostPart(url[end])) ++end;

  // User information: the host follows the last "@", as a browser reads it.
  for (size_t i = end; i > start; --i) {
    if (url[i - 1] == L'@') {
      start = i;
      break;
    }
  }

  for (size_t i = start; i < end; ++i) {
    if (url[i] != L':') continue;
    if (port && i + 1 < end) {
      int32_t value = 0;
      size_t k = i + 1;
      for (; k < end && url[k] >= L'0' && url[k] <= L'9'; ++k) {
        if (value < kPortOutOfRange) {
          value = value * 10 + (url[k] - L'0');
          if (value > 65535) value = kPortOutOfRange;
        }
      }
      if (k == end) *port = value;
    }
    end = i;
    break;
  }

  if (start != end) host.assign(url + start, end - start);
}

}  // namespace

std::wstring ExtractHost(const wchar_t* url, int32_t* port) {
  std::wstring host;
  ExtractHostInto(url, port, host);
  return host;
}

bool DecodeHostEscapes(std::wstring& host) {
  if (host.find(L'%') == std::wstring::npos) return true;
  std::wstring decoded;
  decoded.reserve(host.size());
  std::string run;  // the bytes of the current run of escapes
  const size_t length = host.size();
  size_t i = 0;
  while (i < length) {
    if (host[i] != L'%') {
      decoded.push_back(host[i++]);
      continue;
    }
    run.clear();
    while (i < length && host[i] == L'%') {
      // Read as UrlDecode reads an escape: two characters, one at the end, none at all.
      unsigned value = 0;
      if (i + 2 < length) {
        value = EscapeDigit(host[i + 1]) * 16 + EscapeDigit(host[i + 2]);
        i += 3;
      } else if (i + 1 < length) {
        value = EscapeDigit(host[i + 1]);
        i += 2;
      } else {
        i += 1;
      }
      if (value == 0) return false;
      run.push_back(static_cast<char>(value));
    }
    if (!AppendUtf8Run(reinterpret_cast<const unsigned char*>(run.data()), run.size(), decoded))
      return false;
  }
  host = std::move(decoded);
  return true;
}

bool LooksLikeHostName(const wchar_t* host) {
  if (!host || host[0] == L'.') return false;
  bool has_stop = false;
  bool only_digits_and_stops = true;
  for (const wchar_t* p = host; *p; ++p) {
    if (*p == L'.') {
      if (p[1] == L'.') return false;
      has_stop = true;
    } else if (*p < L'0' || *p > L'9') {
      only_digits_and_stops = false;
    }
  }
  return has_stop && !only_digits_and_stops;
}

HostAndDomain SplitHostAndDomain(const wchar_t* url) {
  HostAndDomain result;
  SplitHostAndDomain(url, &result);
  return result;
}

void SplitHostAndDomain(const wchar_t* url, HostAndDomain* into) {
  HostAndDomain& result = *into;
  result.domain_start = 0;
  result.form = -1;
  // Worked on in the record's own string; every way out without a host empties it.
  std::wstring& host = result.host;
  ExtractHostInto(url, &result.port, host);
  if (host.empty() || !DecodeHostEscapes(host) || host.empty()) {
    host.clear();
    return;
  }

  // Browsers look a name outside ASCII up by its ASCII form, and test that for an address.
  for (wchar_t c : host) {
    if (static_cast<unsigned>(c) >= 0x80) {
      ConvertHostToAscii(host);
      break;
    }
  }

  // A host that ends in a number is an address or, as a browser refuses it, no host.
  if (EndsInNumber(host)) {
    IpAddress address(host);
    if (address.GetText()) {
      host = address.GetText();
      result.domain_start = 0;
      result.form = address.GetForm();
    } else {
      host.clear();
    }
    return;
  }

  // "example.com." is the same host as "example.com" to every resolver; a second full stop
  // there leaves an empty label, and such a text names no host.
  if (host.back() == L'.') host.pop_back();
  if (host.empty() || host.back() == L'.' || !LooksLikeHostName(host.c_str())) {
    host.clear();
    return;
  }

  // The table is in lower case and so is every host from here on.
  for (wchar_t& c : host) c = AsciiLower(c);

  // Full stops from the right; the host's first character never counts as one.
  size_t stops[4];
  size_t found = 0;
  for (size_t i = host.size(); i-- > 1 && found < 4;) {
    if (host[i] == L'.') stops[found++] = i;
  }
  std::wstring_view view(host);
  size_t domain_start = 0;
  if (found >= 2) {
    if (IsSecondLevelDomain(view.substr(stops[1] + 1))) {
      domain_start = found >= 3 ? stops[2] + 1 : 0;
    } else if (found >= 3 && IsSecondLevelDomain(view.substr(stops[2] + 1))) {
      domain_start = found >= 4 ? stops[3] + 1 : 0;
    } else {
      domain_start = stops[1] + 1;
    }
  }
  result.domain_start = domain_start;
}

std::wstring GetRegistrableDomain(const wchar_t* url, int32_t* port) {
  HostAndDomain split = SplitHostAndDomain(url);
  if (port) *port = split.port;
  return std::wstring(split.Domain());
}

bool LinkTextNamesOtherHost(const HostAndDomain& target, const wchar_t* text) {
  if (!text || !StartsLikeUrl(text) || !target.HasDomain()) return false;
  HostAndDomain shown = SplitHostAndDomain(SkipShownBlanks(text));
  if (!shown.HasDomain()) return false;
  // Both are in lower case already.
  return target.Domain() != shown.Domain();
}

bool LinkTextNamesOtherHost(const wchar_t* url, const wchar_t* text) {
  if (!url || !*url || !text || !StartsLikeUrl(text)) return false;
  return LinkTextNamesOtherHost(SplitHostAndDomain(url), text);
}

bool StartsLikeUrl(const wchar_t* text) {
  if (!text) return false;
  text = SkipShownBlanks(text);
  return StartsWithNoCase(text, L"www.") || StartsWithNoCase(text, L"http:") ||
         StartsWithNoCase(text, L"https:");
}

bool IsNonStandardPort(int32_t port) {
  return port != -1 && port != 80 && port != 8080 && port != 443;
}

}  // namespace mail

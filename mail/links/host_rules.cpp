#include "mail/links/host_rules.h"

#include "foundation/base/ascii_char.h"
#include "mail/links/domain_table.h"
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

}  // namespace

std::wstring ExtractHost(const wchar_t* url, int32_t* port) {
  if (port) *port = -1;
  if (!url) return std::wstring();

  size_t start;
  if (StartsWithNoCase(url, L"http:")) {
    start = 5;
  } else if (StartsWithNoCase(url, L"https:")) {
    start = 6;
  } else if (StartsWithNoCase(url, L"www.")) {
    start = 0;
  } else {
    return std::wstring();
  }
  if (start != 0) {
    for (int i = 0; i < 2 && IsSlash(url[start]); ++i) ++start;
  }

  size_t end = start;
  while (url[end] && !EndsHostPart(url[end])) ++end;

  // User information: the host follows the "@"; two of them leave no telling which host.
  for (size_t i = start; i < end; ++i) {
    if (url[i] != L'@') continue;
    for (size_t k = i + 1; k < end; ++k) {
      if (url[k] == L'@') return std::wstring();
    }
    start = i + 1;
    break;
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

  if (start == end) return std::wstring();
  return std::wstring(url + start, end - start);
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
  std::wstring host = ExtractHost(url, &result.port);
  // "example.com." is the same host as "example.com" to every resolver; a second full stop
  // there leaves an empty label, and such a text names no host.
  if (!host.empty() && host.back() == L'.') host.pop_back();
  if (host.empty() || host.back() == L'.') return result;

  IpAddress address(host.c_str());
  if (address.GetText()) {
    result.host = address.GetText();
    result.domain_start = 0;
    return result;
  }
  if (!LooksLikeHostName(host.c_str())) return result;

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
  result.host = std::move(host);
  result.domain_start = domain_start;
  return result;
}

std::wstring GetRegistrableDomain(const wchar_t* url, int32_t* port) {
  HostAndDomain split = SplitHostAndDomain(url);
  if (port) *port = split.port;
  return std::wstring(split.Domain());
}

bool LinkTextNamesOtherHost(const wchar_t* url, const wchar_t* text) {
  if (!url || !*url || !text) return false;
  if (!StartsLikeUrl(text)) return false;
  HostAndDomain target = SplitHostAndDomain(url);
  HostAndDomain shown = SplitHostAndDomain(text);
  if (!target.HasDomain() || !shown.HasDomain()) return false;
  // Both are in lower case already.
  return target.Domain() != shown.Domain();
}

bool StartsLikeUrl(const wchar_t* text) {
  if (!text) return false;
  return StartsWithNoCase(text, L"www.") || StartsWithNoCase(text, L"http:") ||
         StartsWithNoCase(text, L"https:");
}

bool IsNonStandardPort(int32_t port) {
  return port != -1 && port != 80 && port != 8080 && port != 443;
}

}  // namespace mail

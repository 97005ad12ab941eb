// Where a link really leads: the host and port of a URL, the registrable domain of a host,
// and the small URL tests that the link analysis and the windows share. Hosts and domains
// that leave SplitHostAndDomain are in lower case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mail {

std::wstring ExtractHost(const wchar_t* url, int32_t* port);
constexpr int32_t kPortOutOfRange = 65536;

// Not starting with a full stop, no two full stops in a row, at least one full stop, and
// not digits and full stops only.
bool LooksLikeHostName(const wchar_t* host);

struct HostAndDomain {
  // Lower case; an address in its canonical dotted form. Empty when the URL has no usable
  // host, and then there is no domain either.
  std::wstring host;
  // The registrable domain is the host from here on.
  size_t domain_start = 0;
  int32_t port = -1;

  bool HasDomain() const { return !host.empty(); }
  std::wstring_view Domain() const { return std::wstring_view(host).substr(domain_start); }
};

HostAndDomain SplitHostAndDomain(const wchar_t* url);

// Only the registrable domain of the URL (empty when it has none); port may be null.
std::wstring GetRegistrableDomain(const wchar_t* url, int32_t* port);

// The link's text starts like a URL and names another registrable domain than its target.
bool LinkTextNamesOtherHost(const wchar_t* url, const wchar_t* text);

// Begins with "www.", "http:" or "https:" in any case; false for null.
bool StartsLikeUrl(const wchar_t* text);

// Any port but none (-1), 80, 8080 and 443.
bool IsNonStandardPort(int32_t port);

}  // namespace mail

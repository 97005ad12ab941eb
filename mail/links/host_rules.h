// Where a link really leads: the host and port of a URL, the registrable domain of a host,
// and the small URL tests that the link analysis and the windows share. Hosts are found as
// a browser finds them: on the URL as written (before its escapes are decoded), behind any
// number of slashes and the last "@"; then the host's own escapes are decoded, a host
// outside ASCII takes its ASCII form, and a host that ends in a number is an IPv4 address or
// no host at all. Hosts and domains that leave SplitHostAndDomain are in lower case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mail {

// The host part as written (escapes not decoded), and the port behind it.
std::wstring ExtractHost(const wchar_t* url, int32_t* port);
constexpr int32_t kPortOutOfRange = 65536;

// Decodes the escapes of a host as browsers do: each run of escapes gives UTF-8 bytes.
// False (no host) for a run that is not valid UTF-8, an escape of value 0, or an escape
// that gives a character a domain may not hold.
bool DecodeHostEscapes(std::wstring& host);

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
  // How the address was written (IpAddress::Form); kNoAddress (-1) for a name or no host.
  int32_t form = -1;

  bool HasDomain() const { return !host.empty(); }
  std::wstring_view Domain() const { return std::wstring_view(host).substr(domain_start); }
};

HostAndDomain SplitHostAndDomain(const wchar_t* url);
// The same into an existing record, whose host keeps its memory from link to link.
void SplitHostAndDomain(const wchar_t* url, HostAndDomain* into);

// Only the registrable domain of the URL (empty when it has none); port may be null.
std::wstring GetRegistrableDomain(const wchar_t* url, int32_t* port);

// The link's text starts like a URL and names another registrable domain than its target.
bool LinkTextNamesOtherHost(const wchar_t* url, const wchar_t* text);
// The same for a target whose host and domain are known already.
bool LinkTextNamesOtherHost(const HostAndDomain& target, const wchar_t* text);

// Begins with "www.", "http:" or "https:" in any case, behind any blanks, tabs, form feeds
// and U+00A0 (all shown as blanks); false for null.
bool StartsLikeUrl(const wchar_t* text);

// Any port but none (-1), 80, 8080 and 443.
bool IsNonStandardPort(int32_t port);

}  // namespace mail

// The host, address and registrable-domain rules on one URL. Whatever the text, the port is
// none, in range or the out-of-range mark; a host that leaves the split is in lower case,
// its domain ends it and starts behind a full stop; an address's canonical text reads back
// as itself; and the host written into a plain URL again splits the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mail/links/domain_table.h"
#include "mail/links/host_rules.h"
#include "mail/links/ip_address.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const bool kTableFilled = (mail::FillSecondLevelDomainSet(), true);

bool ValidPort(int32_t port) {
  return port == -1 || (port >= 0 && port <= 65535) || port == mail::kPortOutOfRange;
}

void CheckAddress(const std::wstring& host) {
  const mail::IpAddress address(host.c_str());
  FUZZ_CHECK(address.GetForm() == mail::IpAddress::Classify(host.c_str()));
  FUZZ_CHECK(address.GetForm() >= mail::IpAddress::kNoAddress);
  if (!address.GetText()) return;
  const std::wstring canonical = address.GetText();
  FUZZ_CHECK_MSG(mail::IsDottedQuad(canonical.c_str()), "canonical text is four numbers");
  const mail::IpAddress again(canonical.c_str());
  FUZZ_CHECK_MSG(again.GetForm() == mail::IpAddress::kDottedDecimal, "canonical text re-parsed");
  FUZZ_CHECK_MSG(again.GetText() && canonical == again.GetText(), "canonical text is stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)kTableFilled;
  std::wstring url = fuzz::WideFromBytes(data, size);
  // The rules take zero-terminated text.
  url.resize(std::wcslen(url.c_str()));

  int32_t port = 0;
  const std::wstring written = mail::ExtractHost(url.c_str(), &port);
  FUZZ_CHECK_MSG(ValidPort(port), "port out of range");
  FUZZ_CHECK(written.find_first_of(L"/\\?#@:") == std::wstring::npos);
  CheckAddress(written);

  const mail::HostAndDomain split = mail::SplitHostAndDomain(url.c_str());
  FUZZ_CHECK(split.port == port);
  int32_t domainPort = 0;
  FUZZ_CHECK(mail::GetRegistrableDomain(url.c_str(), &domainPort) == split.Domain());
  FUZZ_CHECK(domainPort == port);
  if (!split.HasDomain()) {
    FUZZ_CHECK(split.domain_start == 0);
    return 0;
  }

  for (wchar_t c : split.host) FUZZ_CHECK_MSG(c < L'A' || c > L'Z', "the host must be in lower case");
  FUZZ_CHECK_MSG(fuzz::IsDomainOfHost(std::wstring_view(split.host), split.Domain()),
                 "the domain must end the host and start behind a full stop");
  CheckAddress(split.host);
  // A host written as an address leaves as its canonical text, which is its own domain.
  std::wstring stripped = written;
  if (!stripped.empty() && stripped.back() == L'.') stripped.pop_back();
  const mail::IpAddress writtenAddress(stripped.c_str());
  if (writtenAddress.GetText()) {
    FUZZ_CHECK_MSG(split.host == writtenAddress.GetText(), "an address leaves in canonical text");
    FUZZ_CHECK(split.domain_start == 0);
  }
  // The rules are case-sensitive for the "x" of a hexadecimal address, so a name such as
  // "0Xc0.0xa8.0x01.0x01" becomes the address text "0xc0..." once lower-cased; such a host
  // does not split again as the same name.
  const mail::IpAddress address(split.host.c_str());
  if (address.GetText() && split.host != address.GetText()) return 0;

  // The host as the split gives it, written into a plain URL, splits the same way.
  const std::wstring plain = L"http://" + split.host + L"/";
  const mail::HostAndDomain again = mail::SplitHostAndDomain(plain.c_str());
  FUZZ_CHECK_MSG(again.host == split.host, "the host must be stable when re-parsed");
  FUZZ_CHECK_MSG(again.domain_start == split.domain_start, "the domain must be stable when re-parsed");

  // A link whose text is its own target never names another domain.
  FUZZ_CHECK(!mail::LinkTextNamesOtherHost(url.c_str(), url.c_str()));
  return 0;
}

// Where each URL leads: its host, registrable domain, address form and the flags that the
// collection adds from the target (16 dotted address, 0x100 port, 0x200 no domain).
#include "mail/links/host_rules.h"
#include "mail/links/ip_address.h"
#include "mail/links/link_collection.h"

#include <gtest/gtest.h>

#include <string>

#include "mail/links/domain_table.h"

namespace mail {

namespace {

// ExpectLeads compares only these bits, so the kLinkAnchor it passes in itself does not have to
// appear in the table.
constexpr LinkFlags kAddedFlags = kLinkDottedIp | kLinkNonStandardPort | kLinkNoDomain;
// Stands for a host that is a name, and also for a URL that yields no host.
constexpr int32_t kName = IpAddress::kNoAddress;

// One URL with the results expected of it. An empty host goes with an empty domain and the
// no-domain bit; for an address, host and domain both hold the canonical dotted text.
struct UrlCase {
  const char* what;
  const wchar_t* url;
  const wchar_t* host;  // empty: no host
  const wchar_t* domain;
  // Holds the IpAddress form as a number: 0 dotted decimal, 1 dotted octal, 2 decimal number, 3
  // hexadecimal, 4 any other accepted form.
  int32_t form;
  LinkFlags flags;  // of kAddedFlags
};

// Flags add up: an address on port 81 gives 0x10 + 0x100 = 0x110, and a refused host on port 8000
// gives 0x200 + 0x100 = 0x300, as the port is judged even when the host is dropped. In
// 192.11010305 the last part fills three bytes: 11010305 = 168 * 65536 + 1 * 256 + 1, hence
// 192.168.1.1. Escapes are decoded only after the host has been cut out, so %2f before the "@"
// does not end it.
const UrlCase kCases[] = {
    // Today's rules.
    {"name", L"http://www.example.com/x", L"www.example.com", L"example.com", kName, 0},
    {"second-level suffix", L"http://www.example.co.uk/", L"www.example.co.uk", L"example.co.uk",
     kName, 0},
    {"dotted", L"http://192.168.1.10/", L"192.168.1.10", L"192.168.1.10", 0, 0x10},
    {"dotted with a zero part", L"http://10.0.0.1/", L"10.0.0.1", L"10.0.0.1", 0, 0x10},
    {"dword", L"http://3232235777/", L"192.168.1.1", L"192.168.1.1", 2, 0x10},
    {"short number", L"http://123/", L"0.0.0.123", L"0.0.0.123", 2, 0x10},
    {"dotted octal", L"http://0300.0250.0001.0001/", L"192.168.1.1", L"192.168.1.1", 1, 0x10},
    {"dotted hex", L"http://0xc0.0xa8.0x01.0x01/", L"192.168.1.1", L"192.168.1.1", 3, 0x10},
    {"hex number", L"http://0xC0A80101/", L"192.168.1.1", L"192.168.1.1", 3, 0x10},
    {"hex with a zero part", L"http://0x0a000001/", L"10.0.0.1", L"10.0.0.1", 3, 0x10},
    {"user information", L"http://bank.example@evil.example/", L"evil.example", L"evil.example",
     kName, 0},
    {"? ends the host", L"http://evil.example?@bank.example/", L"evil.example", L"evil.example",
     kName, 0},
    {"port 8000", L"http://bank.example:8000/", L"bank.example", L"bank.example", kName, 0x100},
    {"port 8080", L"http://bank.example:8080/", L"bank.example", L"bank.example", kName, 0},
    {"address with a port", L"http://192.0.2.7:81/", L"192.0.2.7", L"192.0.2.7", 0, 0x110},
    {"relative", L"/page.html", L"", L"", kName, 0x200},
    {"localhost", L"http://localhost/", L"", L"", kName, 0x200},
    {"capitals", L"HTTP://WWW.EXAMPLE.CO.UK/", L"www.example.co.uk", L"example.co.uk", kName, 0},

    // "0X" in either case.
    {"hex number 0X", L"http://0XC0A80106/", L"192.168.1.6", L"192.168.1.6", 3, 0x10},
    {"dotted hex 0X", L"http://0XC0.0XA8.0X01.0X05/", L"192.168.1.5", L"192.168.1.5", 3, 0x10},
    // Every text a browser reads as an address.
    {"octal part", L"http://010.1.1.1/", L"8.1.1.1", L"8.1.1.1", 4, 0x10},
    {"three parts", L"http://192.168.1/", L"192.168.0.1", L"192.168.0.1", 4, 0x10},
    {"mixed parts", L"http://0xc0.168.0x1.6/", L"192.168.1.6", L"192.168.1.6", 4, 0x10},
    {"two parts", L"http://192.11010305/", L"192.168.1.1", L"192.168.1.1", 4, 0x10},
    {"one trailing full stop", L"http://192.0.2.1./", L"192.0.2.1", L"192.0.2.1", 0, 0x10},
    {"two trailing full stops", L"http://192.0.2.1../", L"", L"", kName, 0x200},
    {"number of 2^32", L"http://4294967296/", L"", L"", kName, 0x200},
    {"part above 255", L"http://203.0.113.256/", L"", L"", kName, 0x200},
    {"name ending in a number", L"http://login.example.123/", L"", L"", kName, 0x200},
    {"refused host keeps its port", L"http://203.0.113.256:8000/", L"", L"", kName, 0x300},
    {"number then name stays a name", L"http://123.example/", L"123.example", L"123.example",
     kName, 0},
    // Two "@": the last one counts.
    {"two @", L"http://a@b@evil.example/", L"evil.example", L"evil.example", kName, 0},
    // Escapes before "@" are not taken for the end of the host.
    {"%2f before @", L"http://bank.example%2f@evil.example/", L"evil.example", L"evil.example",
     kName, 0},
    {"%3F before @", L"http://bank.example%3F@evil.example/", L"evil.example", L"evil.example",
     kName, 0},
    {"%23 before @", L"http://bank.example%23@evil.example/", L"evil.example", L"evil.example",
     kName, 0},
    {"%5C before @", L"http://bank.example%5C@evil.example/", L"evil.example", L"evil.example",
     kName, 0},
    {"escaped full stop", L"http://evil%2Eexample/", L"evil.example", L"evil.example", kName, 0},
    {"escaped address", L"http://192%2E168%2E1%2E1/", L"192.168.1.1", L"192.168.1.1", 0, 0x10},
    {"invalid UTF-8", L"http://b%C3cher.example/", L"", L"", kName, 0x200},
    {"escape of zero", L"http://evil%00.example/", L"", L"", kName, 0x200},
    {"escape of no hex digits", L"http://evil%zz.example/", L"", L"", kName, 0x200},
    {"trailing %", L"http://evil.example%/", L"", L"", kName, 0x200},
    {"escaped blank", L"http://evil%20.example/", L"", L"", kName, 0x200},
    {"escaped @", L"http://evil%40bank.example/", L"", L"", kName, 0x200},
    {"escaped C1 control in UTF-8 is allowed", L"http://evil%C2%80.example/",
     L"evil\u0080.example", L"evil\u0080.example", kName, 0},
    {"+ stays +", L"http://a+b.example/", L"a+b.example", L"a+b.example", kName, 0},
    {"escaped scheme", L"http%3A//evil.example/", L"", L"", kName, 0x200},
    // Any number of slashes and backslashes.
    {"three slashes", L"http:///evil.example/", L"evil.example", L"evil.example", kName, 0},
    {"backslashes", L"http:\\\\\\evil.example", L"evil.example", L"evil.example", kName, 0},
};

// Checks a URL along two paths that must agree: SplitHostAndDomain on its own, and a collection
// that is given the URL as its one link.
void ExpectLeads(const UrlCase& c) {
  // Adds the name of the row to each failure message, since the rows share these checks.
  SCOPED_TRACE(c.what);
  const HostAndDomain split = SplitHostAndDomain(c.url);
  EXPECT_EQ(std::wstring(c.host), split.host);
  EXPECT_EQ(std::wstring(c.domain), std::wstring(split.Domain()));
  EXPECT_EQ(c.form, split.form);

  LinkCollection links;
  // The empty text names no other domain, so what is compared below comes from the target.
  links.AddLink(c.url, L"", kLinkAnchor);
  LinkDomain* record = links.FirstDomain();
  // A URL without a domain still gets a record, one with empty host and domain, so null is wrong
  // for every row. A failure here leaves only this function, and the remaining rows still run.
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(std::wstring(c.host), record->GetHost());
  EXPECT_EQ(std::wstring(c.domain), record->GetDomain());
  // The collection holds a single link, so position 0 of its first record is the link just added.
  EXPECT_EQ(c.flags, record->GetLink(0)->GetFlags() & kAddedFlags);
}

class UrlRulesTest : public ::testing::Test {
 protected:
  // The rows with example.co.uk depend on the set of second-level domains, so it is filled before
  // any URL is split.
  void SetUp() override { FillSecondLevelDomainSet(); }
};

TEST_F(UrlRulesTest, HostDomainFormAndFlags) {
  for (const UrlCase& c : kCases) ExpectLeads(c);
}

#if defined(_WIN32)
// Hosts outside ASCII take the ASCII form the system's IDNA conversion gives, before the
// address test. (Builds without the conversion keep them as written.)
TEST_F(UrlRulesTest, HostsOutsideAsciiTakeTheirAsciiForm) {
  const UrlCase cases[] = {
      {"Cyrillic a", L"http://p\u0430ypal.example/", L"xn--pypal-4ve.example",
       L"xn--pypal-4ve.example", kName, 0},
      {"capitals are mapped", L"http://B\u00dcCHER.example/", L"xn--bcher-kva.example",
       L"xn--bcher-kva.example", kName, 0},
      {"escaped UTF-8", L"http://b%C3%BCcher.example/", L"xn--bcher-kva.example",
       L"xn--bcher-kva.example", kName, 0},
      {"escaped UTF-8 of a look-alike", L"http://p%D0%B0ypal.example/", L"xn--pypal-4ve.example",
       L"xn--pypal-4ve.example", kName, 0},
      {"full-width digits", L"http://\uff11\uff19\uff12.\uff10.\uff12.\uff11\uff10/",
       L"192.0.2.10", L"192.0.2.10", 0, 0x10},
      {"ideographic full stops", L"http://192\u30020\u30022\u300210/", L"192.0.2.10",
       L"192.0.2.10", 0, 0x10},
      {"unassigned code point stays", L"http://\u0378x.example/", L"\u0378x.example",
       L"\u0378x.example", kName, 0},
      {"prohibited control character stays", L"http://evil\u0085.example/",
       L"evil\u0085.example", L"evil\u0085.example", kName, 0},
  };
  // These rows go through the same two paths as the main table, so the converted form has to show
  // up in the record of the collection as well.
  for (const UrlCase& c : cases) ExpectLeads(c);
}
#endif

}  // namespace

}  // namespace mail

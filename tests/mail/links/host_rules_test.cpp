#include "mail/links/host_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "mail/links/domain_table.h"

namespace mail {

namespace {

class HostRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { FillSecondLevelDomainSet(); }
};

struct HostCase {
  const wchar_t* url;
  const wchar_t* host;  // empty: no host
  int32_t port;
};

TEST(ExtractHostTest, HostAndPortOfUrls) {
  const HostCase cases[] = {
      {L"http://www.example.com/path", L"www.example.com", -1},
      {L"https://example.com", L"example.com", -1},
      {L"http:/example.com/x", L"example.com", -1},
      {L"http:example.com", L"example.com", -1},
      {L"http:///example.com", L"example.com", -1},
      {L"http:\\\\\\evil.example", L"evil.example", -1},
      {L"https:/\\//\\evil.example/x", L"evil.example", -1},
      {L"www.example.com/a/b", L"www.example.com", -1},
      {L"Https://Evil.Example/", L"Evil.Example", -1},
      {L"http://bank.example:8000/x", L"bank.example", 8000},
      {L"http://bank.example:0080/", L"bank.example", 80},
      {L"http://bank.example:80a/", L"bank.example", -1},
      {L"http://bank.example:/", L"bank.example", -1},
      {L"www.bank.example:8443", L"www.bank.example", 8443},
      // User information: the host follows the "@".
      {L"http://bank.example@evil.example/", L"evil.example", -1},
      {L"http://user:secret@evil.example:8000/x", L"evil.example", 8000},
      {L"http://user:secret@evil.example/x", L"evil.example", -1},
      {L"http://a@b@evil.example/", L"evil.example", -1},
      {L"http://bank.example:1@x@evil.example:8000/", L"evil.example", 8000},
      // Escapes are not decoded before the host is found.
      {L"http://bank.example%2f@evil.example/", L"evil.example", -1},
      {L"http://evil%2Eexample/", L"evil%2Eexample", -1},
      {L"http://evil.example/@bank.example", L"evil.example", -1},
      // Schemes and "www." in any case.
      {L"HTTP://evil.example", L"evil.example", -1},
      {L"hTTpS://evil.example/", L"evil.example", -1},
      {L"WWW.Example.com", L"WWW.Example.com", -1},
      // "?", "#" and "\" end the host part as they do in a browser.
      {L"http://evil.example?@bank.example/", L"evil.example", -1},
      {L"http://evil.example#@bank.example/", L"evil.example", -1},
      {L"http://evil.example\\@bank.example/", L"evil.example", -1},
      {L"http:\\\\evil.example\\path", L"evil.example", -1},
      {L"http://example.com?q=1", L"example.com", -1},
      // Ports that do not fit are out of range, not wrapped round to a standard one.
      {L"http://example.com:99999/", L"example.com", kPortOutOfRange},
      {L"http://example.com:4294967376/", L"example.com", kPortOutOfRange},
      {L"http://example.com:65535/", L"example.com", 65535},
      // No host at all.
      {L"ftp://example.com/", L"", -1},
      {L"/relative/page.html", L"", -1},
      {L"mailto:someone@example.com", L"", -1},
      {L"#top", L"", -1},
      {L"http://", L"", -1},
      {L"", L"", -1},
  };
  for (const auto& c : cases) {
    int32_t port = 12345;
    EXPECT_EQ(std::wstring(c.host), ExtractHost(c.url, &port)) << c.url;
    EXPECT_EQ(c.port, port) << c.url;
  }
  int32_t port = 7;
  EXPECT_EQ(L"", ExtractHost(nullptr, &port));
  EXPECT_EQ(-1, port);
  EXPECT_EQ(L"example.com", ExtractHost(L"http://example.com:81", nullptr));
}

TEST(ExtractHostTest, LongHostilePortIsLinear) {
  std::wstring url = L"http://example.com:" + std::wstring(200000, L'9');
  int32_t port = 0;
  EXPECT_EQ(L"example.com", ExtractHost(url.c_str(), &port));
  EXPECT_EQ(kPortOutOfRange, port);
}

struct DomainCase {
  const wchar_t* url;
  const wchar_t* host;    // empty: no usable host
  const wchar_t* domain;
};

TEST_F(HostRulesTest, RegistrableDomains) {
  const DomainCase cases[] = {
      {L"http://www.example.co.uk/", L"www.example.co.uk", L"example.co.uk"},
      {L"http://www.example.com", L"www.example.com", L"example.com"},
      {L"http://example.com/", L"example.com", L"example.com"},
      {L"http://co.uk/", L"co.uk", L"co.uk"},
      {L"http://a.b.example.com.au/", L"a.b.example.com.au", L"example.com.au"},
      {L"http://x.y.e164.arpa/", L"x.y.e164.arpa", L"y.e164.arpa"},
      {L"http://shop.lkd.co.im/", L"shop.lkd.co.im", L"lkd.co.im"},
      {L"http://a.b.plc.co.im/", L"a.b.plc.co.im", L"plc.co.im"},
      // A known suffix in the middle of a host names nothing.
      {L"http://www.bank.co.uk.evil.example/", L"www.bank.co.uk.evil.example", L"evil.example"},
      {L"http://com.au.evil.example/", L"com.au.evil.example", L"evil.example"},
      // Capitals: looked up and kept in lower case.
      {L"http://WWW.EXAMPLE.CO.UK/", L"www.example.co.uk", L"example.co.uk"},
      {L"HTTP://Login.Bank.Example/", L"login.bank.example", L"bank.example"},
      // One trailing full stop names the same host.
      {L"http://www.example.com./", L"www.example.com", L"example.com"},
      {L"http://www.example.co.uk.", L"www.example.co.uk", L"example.co.uk"},
      // Addresses in every form are their own domain, in canonical text.
      {L"http://3232235777/", L"192.168.1.1", L"192.168.1.1"},
      {L"http://0300.0250.0001.0001/", L"192.168.1.1", L"192.168.1.1"},
      {L"http://0xc0.0xa8.0x01.0x01/", L"192.168.1.1", L"192.168.1.1"},
      {L"http://0xC0A80101/", L"192.168.1.1", L"192.168.1.1"},
      {L"http://192.168.1.10/", L"192.168.1.10", L"192.168.1.10"},
      {L"http://10.0.0.1/", L"10.0.0.1", L"10.0.0.1"},
      {L"http://192.168.1.1./", L"192.168.1.1", L"192.168.1.1"},
      {L"http://123/", L"0.0.0.123", L"0.0.0.123"},
      // No usable host.
      {L"http://010.1.1.1/", L"8.1.1.1", L"8.1.1.1"},
      {L"http://1.2.3.4.5/", L"", L""},
      {L"http://localhost/", L"", L""},
      {L"http://.example.com/", L"", L""},
      {L"http://a..example.com/", L"", L""},
      // Two trailing full stops: not the host without them, and no domain "com.".
      {L"http://www.example.com../", L"", L""},
      {L"www..", L"", L""},
      {L"/page.html", L"", L""},
  };
  for (const auto& c : cases) {
    HostAndDomain split = SplitHostAndDomain(c.url);
    EXPECT_EQ(std::wstring(c.host), split.host) << c.url;
    EXPECT_EQ(std::wstring(c.domain), std::wstring(split.Domain())) << c.url;
    EXPECT_EQ(*c.host != 0, split.HasDomain()) << c.url;
    EXPECT_EQ(std::wstring(c.domain), GetRegistrableDomain(c.url, nullptr)) << c.url;
  }
  HostAndDomain ported = SplitHostAndDomain(L"http://www.bank.example:8000/");
  EXPECT_EQ(8000, ported.port);
  int32_t port = 0;
  EXPECT_EQ(L"bank.example", GetRegistrableDomain(L"http://www.bank.example:8000/", &port));
  EXPECT_EQ(8000, port);
  EXPECT_FALSE(SplitHostAndDomain(nullptr).HasDomain());
}

TEST_F(HostRulesTest, WithoutTheTableEveryDomainHasTwoLabels) {
  ClearSecondLevelDomainSet();
  EXPECT_EQ(L"co.uk", GetRegistrableDomain(L"http://www.example.co.uk/", nullptr));
  EXPECT_EQ(L"example.com", GetRegistrableDomain(L"http://www.example.com/", nullptr));
  FillSecondLevelDomainSet();
  EXPECT_EQ(L"example.co.uk", GetRegistrableDomain(L"http://www.example.co.uk/", nullptr));
}

TEST_F(HostRulesTest, ThreeLabelSuffixGivesFourLabels) {
  // The real table's three-label suffixes sit under a two-label one, which is found first;
  // a table without that shows the deeper step.
  ClearSecondLevelDomainSet();
  const char* const entries[] = {"shop.example.test"};
  FillSecondLevelDomainSet(entries, 1);
  EXPECT_EQ(L"x.shop.example.test",
            GetRegistrableDomain(L"http://www.x.shop.example.test/", nullptr));
  EXPECT_EQ(L"x.shop.example.test", GetRegistrableDomain(L"http://x.shop.example.test/", nullptr));
  EXPECT_EQ(L"example.test", GetRegistrableDomain(L"http://www.example.test/", nullptr));
  ClearSecondLevelDomainSet();
  FillSecondLevelDomainSet();
}

TEST(HostNameTest, LooksLikeHostName) {
  EXPECT_TRUE(LooksLikeHostName(L"example.com"));
  EXPECT_TRUE(LooksLikeHostName(L"1.2.3.com"));
  EXPECT_TRUE(LooksLikeHostName(L"a.b"));
  EXPECT_FALSE(LooksLikeHostName(L"localhost"));
  EXPECT_FALSE(LooksLikeHostName(L".example.com"));
  EXPECT_FALSE(LooksLikeHostName(L"a..b"));
  EXPECT_FALSE(LooksLikeHostName(L"10.0.0.1"));
  EXPECT_FALSE(LooksLikeHostName(L""));
  EXPECT_FALSE(LooksLikeHostName(nullptr));
}

struct TextCase {
  const wchar_t* url;
  const wchar_t* text;
  bool other;
};

TEST_F(HostRulesTest, LinkTextNamesOtherHost) {
  const TextCase cases[] = {
      {L"http://evil.example/", L"www.bank.example", true},
      {L"http://evil.example/", L"https://www.bank.example/login", true},
      {L"http://evil.example/", L"HTTP://bank.example", true},
      {L"http://evil.example?@bank.example/", L"http://bank.example/", true},
      {L"http://3232235777/", L"www.bank.example", true},
      {L"http://www.bank.example/", L"WWW.BANK.EXAMPLE", false},
      {L"http://login.bank.example/", L"http://www.bank.example", false},
      {L"http://www.bank.co.uk/", L"www.online.bank.co.uk", false},
      {L"http://evil.example/", L"Click here for www.bank.example", false},
      {L"/relative", L"www.bank.example", false},
      {L"http://evil.example/", L"www.", false},
      {L"http://evil.example/", L"\u00a0www.bank.example", true},
      {L"http://evil.example/", L"\f \thttp://bank.example/", true},
      {L"http://bank.example%2f@evil.example/", L"http://bank.example/", true},
      {L"", L"www.bank.example", false},
      {L"http://evil.example/", L"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.other, LinkTextNamesOtherHost(c.url, c.text)) << c.url << L" / " << c.text;
  }
  EXPECT_FALSE(LinkTextNamesOtherHost(nullptr, L"www.bank.example"));
  EXPECT_FALSE(LinkTextNamesOtherHost(L"http://evil.example/", nullptr));
}

TEST(UrlTestsTest, StartsLikeUrlAndPorts) {
  EXPECT_TRUE(StartsLikeUrl(L"www.example.com"));
  EXPECT_TRUE(StartsLikeUrl(L"WWW.example.com"));
  EXPECT_TRUE(StartsLikeUrl(L"Http://x"));
  EXPECT_TRUE(StartsLikeUrl(L"HTTPS:"));
  EXPECT_FALSE(StartsLikeUrl(L"https"));
  EXPECT_FALSE(StartsLikeUrl(L"ftp://x"));
  // Leading blanks, tabs, form feeds and U+00A0 are shown as blanks.
  EXPECT_TRUE(StartsLikeUrl(L" www.x"));
  EXPECT_TRUE(StartsLikeUrl(L"\u00a0\f\t http://x"));
  EXPECT_FALSE(StartsLikeUrl(L"\r\nwww.x"));
  EXPECT_FALSE(StartsLikeUrl(L" \u00a0"));
  EXPECT_FALSE(StartsLikeUrl(L""));
  EXPECT_FALSE(StartsLikeUrl(nullptr));

  for (int32_t standard : {-1, 80, 8080, 443}) EXPECT_FALSE(IsNonStandardPort(standard));
  for (int32_t other : {0, 8000, 81, 65535, kPortOutOfRange}) EXPECT_TRUE(IsNonStandardPort(other));
}

}  // namespace

}  // namespace mail

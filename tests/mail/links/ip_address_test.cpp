#include "mail/links/ip_address.h"

#include <gtest/gtest.h>

#include <string>

namespace mail {

namespace {

struct AddressCase {
  const wchar_t* host;
  int32_t form;
  const wchar_t* text;  // null: no address
};

TEST(IpAddressTest, FormsAndCanonicalText) {
  const AddressCase cases[] = {
      {L"192.168.1.10", IpAddress::kDottedDecimal, L"192.168.1.10"},
      {L"10.0.0.1", IpAddress::kDottedDecimal, L"10.0.0.1"},
      {L"200.0.1.2", IpAddress::kDottedDecimal, L"200.0.1.2"},
      {L"0.0.0.0", IpAddress::kDottedDecimal, L"0.0.0.0"},
      {L"255.255.255.255", IpAddress::kDottedDecimal, L"255.255.255.255"},
      {L"3232235777", IpAddress::kDecimalNumber, L"192.168.1.1"},
      {L"123", IpAddress::kDecimalNumber, L"0.0.0.123"},
      {L"4294967295", IpAddress::kDecimalNumber, L"255.255.255.255"},
      {L"4294967297", IpAddress::kDecimalNumber, L"0.0.0.1"},
      {L"18446744073709551617", IpAddress::kDecimalNumber, L"0.0.0.1"},
      {L"0300.0250.0001.0001", IpAddress::kDottedOctal, L"192.168.1.1"},
      {L"0377.0000.0000.0012", IpAddress::kDottedOctal, L"255.0.0.10"},
      {L"0xc0.0xa8.0x01.0x01", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0xC0.0xA8.0x01.0x01", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0xc0a80101", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0xC0A80101", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0x0a000001", IpAddress::kHexadecimal, L"10.0.0.1"},
      // Not addresses.
      {L"010.1.1.1", IpAddress::kNoAddress, nullptr},
      {L"256.1.1.1", IpAddress::kNoAddress, nullptr},
      {L"1.2.3", IpAddress::kNoAddress, nullptr},
      {L"1.2.3.4.5", IpAddress::kNoAddress, nullptr},
      {L"1..2.3", IpAddress::kNoAddress, nullptr},
      {L"1.2.3.", IpAddress::kNoAddress, nullptr},
      {L"1234.1.1.1", IpAddress::kNoAddress, nullptr},
      {L"0123", IpAddress::kNoAddress, nullptr},
      {L"0", IpAddress::kNoAddress, nullptr},
      {L"0400.0000.0000.0000", IpAddress::kNoAddress, nullptr},
      {L"0300.0250.0001.0008", IpAddress::kNoAddress, nullptr},
      {L"0300-0250-0001-0001", IpAddress::kNoAddress, nullptr},
      {L"0Xc0.0xa8.0x01.0x01", IpAddress::kNoAddress, nullptr},
      {L"0XC0A80101", IpAddress::kNoAddress, nullptr},
      {L"0xc0a8010", IpAddress::kNoAddress, nullptr},
      {L"0xc0a8010g", IpAddress::kNoAddress, nullptr},
      {L"0xc0.0xa8.0x01.0x0g", IpAddress::kNoAddress, nullptr},
      {L"1.2.3.4 ", IpAddress::kNoAddress, nullptr},
      {L"example.com", IpAddress::kNoAddress, nullptr},
      {L"", IpAddress::kNoAddress, nullptr},
  };
  for (const auto& c : cases) {
    IpAddress address(c.host);
    EXPECT_EQ(c.form, address.GetForm()) << c.host;
    EXPECT_EQ(c.form, IpAddress::Classify(c.host)) << c.host;
    if (c.text) {
      ASSERT_NE(nullptr, address.GetText()) << c.host;
      EXPECT_EQ(std::wstring(c.text), address.GetText()) << c.host;
    } else {
      EXPECT_EQ(nullptr, address.GetText()) << c.host;
    }
  }
  EXPECT_EQ(IpAddress::kNoAddress, IpAddress(nullptr).GetForm());
  EXPECT_EQ(IpAddress::kNoAddress, IpAddress::Classify(nullptr));
}

TEST(IpAddressTest, HugeDecimalNumberWrapsWithoutHarm) {
  std::wstring digits = L"1" + std::wstring(100000, L'0');
  IpAddress address(digits.c_str());
  EXPECT_EQ(IpAddress::kDecimalNumber, address.GetForm());
  // 10^100000 is a multiple of 2^32, so its low 32 bits are zero.
  EXPECT_EQ(std::wstring(L"0.0.0.0"), address.GetText());
}

TEST(IpAddressTest, IsDottedQuadAllowsLeadingZeros) {
  EXPECT_TRUE(IsDottedQuad(L"192.168.1.10"));
  EXPECT_TRUE(IsDottedQuad(L"010.001.1.0"));
  EXPECT_TRUE(IsDottedQuad(L"255.255.255.255"));
  EXPECT_FALSE(IsDottedQuad(L"256.1.1.1"));
  EXPECT_FALSE(IsDottedQuad(L"0000.1.1.1"));
  EXPECT_FALSE(IsDottedQuad(L"1.2.3"));
  EXPECT_FALSE(IsDottedQuad(L"1.2.3.4.5"));
  EXPECT_FALSE(IsDottedQuad(L"1.2.x.4"));
  EXPECT_FALSE(IsDottedQuad(L""));
  EXPECT_FALSE(IsDottedQuad(nullptr));
}

}  // namespace

}  // namespace mail

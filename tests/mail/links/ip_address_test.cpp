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
      {L"0300.0250.0001.0001", IpAddress::kDottedOctal, L"192.168.1.1"},
      {L"0377.0000.0000.0012", IpAddress::kDottedOctal, L"255.0.0.10"},
      {L"0xc0.0xa8.0x01.0x01", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0xC0.0xA8.0x01.0x01", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0xc0a80101", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0xC0A80101", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0x0a000001", IpAddress::kHexadecimal, L"10.0.0.1"},
      // The "x" of the hexadecimal forms in either case, as browsers read it.
      {L"0Xc0.0xa8.0x01.0x01", IpAddress::kHexadecimal, L"192.168.1.1"},
      {L"0XC0A80106", IpAddress::kHexadecimal, L"192.168.1.6"},
      {L"0XC0.0XA8.0X01.0X05", IpAddress::kHexadecimal, L"192.168.1.5"},
      // One trailing full stop is the same address.
      {L"192.168.1.1.", IpAddress::kDottedDecimal, L"192.168.1.1"},
      {L"3232235777.", IpAddress::kDecimalNumber, L"192.168.1.1"},
      // Every other text a browser reads as an address: one to four parts, decimal, octal
      // behind "0", hexadecimal behind "0x", the last part filling the remaining bytes.
      {L"010.1.1.1", IpAddress::kOtherForm, L"8.1.1.1"},
      {L"192.168.1", IpAddress::kOtherForm, L"192.168.0.1"},
      {L"192.11010305", IpAddress::kOtherForm, L"192.168.1.1"},
      {L"0xc0.168.0x1.6", IpAddress::kOtherForm, L"192.168.1.6"},
      {L"1.2.3.", IpAddress::kOtherForm, L"1.2.0.3"},
      {L"0123", IpAddress::kOtherForm, L"0.0.0.83"},
      {L"0", IpAddress::kOtherForm, L"0.0.0.0"},
      {L"0x", IpAddress::kOtherForm, L"0.0.0.0"},
      {L"0x.0x.0x.0x", IpAddress::kOtherForm, L"0.0.0.0"},
      {L"0xc0a8010", IpAddress::kOtherForm, L"12.10.128.16"},
      {L"0xc0.0xa8.0x1.0x1", IpAddress::kOtherForm, L"192.168.1.1"},
      {L"0300.0250.01.01", IpAddress::kOtherForm, L"192.168.1.1"},
      {L"00000000000000000300.0250.1.1", IpAddress::kOtherForm, L"192.168.1.1"},
      // Numbers a browser refuses: a part too large for its place, too many parts, a digit
      // outside its base, an empty part, a number of 2^32 or more.
      {L"4294967296", IpAddress::kNoAddress, nullptr},
      {L"4294967297", IpAddress::kNoAddress, nullptr},
      {L"18446744073709551617", IpAddress::kNoAddress, nullptr},
      {L"256.1.1.1", IpAddress::kNoAddress, nullptr},
      {L"203.0.113.256", IpAddress::kNoAddress, nullptr},
      {L"1.2.65536", IpAddress::kNoAddress, nullptr},
      {L"1.2.3.4.5", IpAddress::kNoAddress, nullptr},
      {L"1..2.3", IpAddress::kNoAddress, nullptr},
      {L"1.2.3..", IpAddress::kNoAddress, nullptr},
      {L"1234.1.1.1", IpAddress::kNoAddress, nullptr},
      {L"0400.0000.0000.0000", IpAddress::kNoAddress, nullptr},
      {L"0300.0250.0001.0008", IpAddress::kNoAddress, nullptr},
      {L"08.1.1.1", IpAddress::kNoAddress, nullptr},
      {L"login.example.123", IpAddress::kNoAddress, nullptr},
      // Not ending in a number: no address (and for the host rules, a name).
      {L"0300-0250-0001-0001", IpAddress::kNoAddress, nullptr},
      {L"0xc0a8010g", IpAddress::kNoAddress, nullptr},
      {L"0xc0.0xa8.0x01.0x0g", IpAddress::kNoAddress, nullptr},
      {L"1.2.3.4 ", IpAddress::kNoAddress, nullptr},
      {L"example.com", IpAddress::kNoAddress, nullptr},
      {L".", IpAddress::kNoAddress, nullptr},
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

TEST(IpAddressTest, HugeNumbersAreRefusedInOnePass) {
  // Parts of any length are read once and saturate: no overflow wraps them into range.
  const std::wstring huge = L"1" + std::wstring(100000, L'0');
  EXPECT_EQ(IpAddress::kNoAddress, IpAddress(huge.c_str()).GetForm());
  const std::wstring octal = L"0" + std::wstring(100000, L'0') + L"7";
  IpAddress address(octal.c_str());
  ASSERT_NE(nullptr, address.GetText());
  EXPECT_EQ(std::wstring(L"0.0.0.7"), address.GetText());
}

TEST(IpAddressTest, EndsInNumberSeesTheHostAsFound) {
  EXPECT_TRUE(EndsInNumber(L"login.example.123"));
  EXPECT_TRUE(EndsInNumber(L"a.0x1f"));
  EXPECT_TRUE(EndsInNumber(L"192.0.2.1."));
  EXPECT_FALSE(EndsInNumber(L"192.0.2.1.."));
  EXPECT_FALSE(EndsInNumber(L"example.com"));
  EXPECT_FALSE(EndsInNumber(L"123.example"));
  EXPECT_FALSE(EndsInNumber(L"."));
  EXPECT_FALSE(EndsInNumber(L""));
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

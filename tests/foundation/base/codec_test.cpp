/*
 * Checks the URL escapes in both directions for wide and narrow text, then the Base16, Base32 and
 * Base64 encoders. The URL cases pin down how malformed escapes are read and which texts survive a
 * round trip. The encoders write into a buffer of the caller, sized by a matching length function,
 * so the Encode helper checks each pair together.
 */
#include "foundation/base/base_encoding.h"
#include "foundation/base/url_codec.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using base::RefStringA;
using base::RefStringW;

namespace {

std::wstring Wide(const RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }
std::string Narrow(const RefStringA& s) { return std::string(s.GetString(), s.GetLength()); }
// The explicit size carries embedded zeros into the string, which a length of -1 would cut off.
RefStringW W(const std::wstring& s) { return RefStringW(s.data(), static_cast<int>(s.size())); }
RefStringA A(const std::string& s) { return RefStringA(s.data(), static_cast<int>(s.size())); }

}  // namespace

TEST(UrlDecodeTest, EscapesAndTheirEdges) {
  // An escape of value 0 appends nothing: "%00" gives an empty text and the "%zz" in "x%zzy"
  // disappears, while a zero unit already in the text is kept. In "%%41" the second percent sign
  // is taken as a digit of value 0, so "%4" becomes 0x04 and the "1" stays as text.
  const struct {
    std::wstring in, out;
  } cases[] = {
      {L"a+b%41%2f", L"a bA/"},
      {L"%00", L""},
      {L"x%zzy", L"xy"},        // invalid digits count as 0
      {L"%4g", L"@"},           // 4 x 16 + 0
      {L"%g4", std::wstring(1, L'\x04')},
      {L"end%4", L"end\x04"},   // one character left: a one-digit value
      {L"end%", L"end"},        // nothing left: nothing appended, nothing read beyond
      {L"%%41", std::wstring(L"\x04") + L"1"},
      {L"%C3%A4", L"\xC3\xA4"}, // escapes are not combined
      {std::wstring(L"a\0b", 3), std::wstring(L"a\0b", 3)},
      {L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.size() << " units");
    EXPECT_EQ(c.out, Wide(base::UrlDecode(W(c.in))));
  }
  EXPECT_EQ("\xC3\xA4 A", Narrow(base::UrlDecode(A("%C3%a4+%41"))));
  EXPECT_EQ("x", Narrow(base::UrlDecode(A("x%"))));
}

TEST(UrlEncodeTest, PlainCharactersStayAndOthersAreEscaped) {
  EXPECT_EQ(L"a+b%2dZ9%0a", Wide(base::UrlEncode(W(L"a b-Z9\n"))));
  // A unit above 0xFF gets as many digits as it needs. The decoder takes two digits at most, so
  // "%100" would come back as 0x10 and a "0"; this limits the round trip below to units under 256.
  EXPECT_EQ(L"%e4%100%20ac", Wide(base::UrlEncode(W(L"\xE4\x100\x20AC"))));
  // The byte 0xE4 must be escaped as an unsigned value, and the zero byte is escaped rather than
  // ending the text.
  EXPECT_EQ("%e4%00+", Narrow(base::UrlEncode(A(std::string("\xE4\0 ", 3)))));
  EXPECT_EQ(L"", Wide(base::UrlEncode(W(L""))));
  // Decoding an encoded text of units below 256 gives it back.
  const std::wstring text = L"Tom & Jerry: 100% \xFC";
  EXPECT_EQ(text, Wide(base::UrlDecode(base::UrlEncode(W(text)))));
}

namespace {

using Encoder = uint32_t (*)(char*, const uint8_t*, uint32_t);
using Length = uint32_t (*)(uint32_t);

std::string Encode(Encoder encode, Length length, const std::string& in) {
  // One character more than the announced length, filled with a mark: the encoder must return
  // exactly that length and leave the mark alone, so it adds no terminator.
  std::vector<char> out(length(static_cast<uint32_t>(in.size())) + 1, '#');
  const uint32_t n = encode(out.data(), reinterpret_cast<const uint8_t*>(in.data()),
                            static_cast<uint32_t>(in.size()));
  EXPECT_EQ(length(static_cast<uint32_t>(in.size())), n);
  EXPECT_EQ('#', out[n]);
  return std::string(out.data(), n);
}

}  // namespace

// RFC 4648 section 10.
TEST(BaseEncodingTest, RfcVectors) {
  const struct {
    std::string in, base16, base32, base64;
  } cases[] = {
      {"", "", "", ""},
      {"f", "66", "MY======", "Zg=="},
      {"fo", "666F", "MZXQ====", "Zm8="},
      {"foo", "666F6F", "MZXW6===", "Zm9v"},
      {"foob", "666F6F62", "MZXW6YQ=", "Zm9vYg=="},
      {"fooba", "666F6F6261", "MZXW6YTB", "Zm9vYmE="},
      {"foobar", "666F6F626172", "MZXW6YTBOI======", "Zm9vYmFy"},
      {std::string("\xFF\x00\xFB", 3), "FF00FB", "74APW===", "/wD7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base64);
    EXPECT_EQ(c.base16, Encode(base::Base16Encode, base::Base16EncodedLength, c.in));
    EXPECT_EQ(c.base32, Encode(base::Base32Encode, base::Base32EncodedLength, c.in));
    EXPECT_EQ(c.base64, Encode(base::Base64Encode, base::Base64EncodedLength, c.in));
  }
}

TEST(BaseEncodingTest, Base64BreaksLinesAfter72Characters) {
  // 54 bytes make 18 groups of four characters, exactly one full line, and that line gets its line
  // feed although nothing follows.
  const std::string full = Encode(base::Base64Encode, base::Base64EncodedLength,
                                  std::string(54, 'x'));
  ASSERT_EQ(73u, full.size());
  EXPECT_EQ('\n', full[72]);
  const std::string longer = Encode(base::Base64Encode, base::Base64EncodedLength,
                                    std::string(55, 'x'));
  // The 55th byte adds one padded group after the line feed: 72 + 1 + 4 = 77. The short last line
  // ends without a line feed.
  ASSERT_EQ(77u, longer.size());
  EXPECT_EQ('\n', longer[72]);
  EXPECT_EQ(std::string::npos, longer.find('\n', 73));
  EXPECT_EQ(146u, base::Base64EncodedLength(108));  // 144 characters, two line feeds
}

TEST(BaseEncodingTest, NullBuffersAreRefused) {
  char out[8];
  const uint8_t in[1] = {0};
  for (auto encode : {base::Base16Encode, base::Base32Encode, base::Base64Encode}) {
    try {
      encode(nullptr, in, 1);
      ADD_FAILURE() << "no exception for a null out";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ("Invalid parameter", e.what());
    }
    EXPECT_THROW(encode(out, nullptr, 1), std::runtime_error);
  }
}

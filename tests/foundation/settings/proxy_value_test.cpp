/*
 * Takes the proxy settings through their stored form and back. The four fields are escaped and
 * joined with colons after a fixed prefix, that text is enciphered to whole 16-byte blocks, and
 * reading undoes the steps in reverse order. The tests check each stage alone, including where
 * escaping loses information, which texts the parser refuses, and that a damaged value ends as a
 * refused text.
 */
#include "foundation/settings/proxy_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/aes.h"
#include "foundation/base/exception.h"
#include "foundation/base/sha1.h"
#include "foundation/settings/settings.h"

using base::RefStringW;
using base::Settings;

namespace {

// Copies by length and not up to the first zero, so a zero inside the text survives the
// conversion; the decipher test depends on it.
std::wstring Text(const RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }
RefStringW W(const std::wstring& s) { return RefStringW(s.data(), static_cast<int>(s.size())); }

struct ProxyFields {
  std::wstring host;
  uint16_t port;
  std::wstring user, password;
};

// Reads all four fields at once, so that a test also notices a field that changed when it should
// not have.
ProxyFields Fields(const Settings& s) {
  return {Text(s.GetProxyHost()), s.GetProxyPort(), Text(s.GetProxyUser()),
          Text(s.GetProxyPassword())};
}

void SetFields(Settings* s, const ProxyFields& f) {
  s->SetProxyHost(W(f.host));
  s->SetProxyPort(f.port);
  s->SetProxyUser(W(f.user));
  s->SetProxyPassword(W(f.password));
}

bool operator==(const ProxyFields& a, const ProxyFields& b) {
  return a.host == b.host && a.port == b.port && a.user == b.user && a.password == b.password;
}

}  // namespace

// A ':' is written as ';' and a ';' as ';;'. Reading goes from the left and takes a pair first:
// ";;;" becomes ';' from the pair and then ':' from the single one left over.
TEST(ProxyFieldTest, EscapingOfColonsAndSemicolons) {
  const struct {
    std::wstring field, escaped, readBack;
  } cases[] = {
      {L"plain.host", L"plain.host", L"plain.host"},
      {L"a:b", L"a;b", L"a:b"},
      {L"x;y", L"x;;y", L"x;y"},
      {L";;", L";;;;", L";;"},
      {L"::", L";;", L";"},   // two ';' read back as one ';'
      {L":;", L";;;", L";:"},  // the form cannot tell ':' ';' from ';' ':'
      {L"", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field.size() << " characters");
    const RefStringW escaped = base::EscapeProxyField(W(c.field));
    EXPECT_EQ(c.escaped, Text(escaped));
    EXPECT_EQ(c.readBack, Text(base::UnescapeProxyField(escaped)));
  }
  // A field without anything to escape is the same string.
  const RefStringW plain(L"host", -1);
  // This compares the addresses of the characters, not their content: with nothing to replace, the
  // result must share the buffer of its argument.
  EXPECT_EQ(plain.GetString(), base::EscapeProxyField(plain).GetString());
  EXPECT_EQ(plain.GetString(), base::UnescapeProxyField(plain).GetString());
}

TEST(ProxyTextTest, FormatEscapesEveryField) {
  Settings settings;
  // Empty fields and port 0 are written too, so the text has its four separating colons even with
  // default settings.
  EXPECT_EQ(L"Baitward::0::", Text(settings.FormatProxyText()));
  SetFields(&settings, {L"a:b", 8080, L"us;er", L"p:w;d"});
  EXPECT_EQ(L"Baitward:a;b:8080:us;;er:p;w;;d", Text(settings.FormatProxyText()));
}

// The text is split at its first four colons. A port of up to five digits is accepted and kept in
// 16 bits: 99999 - 65536 = 34463. Each case starts from filled fields, which shows that a valid
// text overwrites them even with empty values and that a refused one leaves all four alone.
TEST(ProxyTextTest, ParseTakesValidTextsOnly) {
  const ProxyFields before = {L"old.host", 3128, L"olduser", L"oldpass"};
  const struct {
    std::wstring text;
    bool valid;
    ProxyFields after;
  } cases[] = {
      {L"Baitward:proxy:8080:me:secret", true, {L"proxy", 8080, L"me", L"secret"}},
      {L"Baitward:a;b:1:u;;v:x;;y", true, {L"a:b", 1, L"u;v", L"x;y"}},
      {L"Baitward::0::", true, {L"", 0, L"", L""}},
      {L"Baitward:h::u:p", true, {L"h", 0, L"u", L"p"}},       // an empty port reads as 0
      {L"Baitward:h:99999:u:p", true, {L"h", 34463, L"u", L"p"}},  // low 16 bits
      {L"Baitward:h:1:u:pa:ss", true, {L"h", 1, L"u", L"pa:ss"}},  // the rest is password
      {L"Baitward:h:123456:u:p", false, {}},  // six digits
      {L"Baitward:h:80a:u:p", false, {}},
      {L"Baitward:h:-80:u:p", false, {}},
      {L"Baitward:h:80:u", false, {}},  // fewer than four ':'
      {L"Baitward:h:80", false, {}},
      {L"Baitward:h", false, {}},
      {L"baitward:h:80:u:p", false, {}},  // the prefix is exact
      {L"Proxy:h:80:u:p", false, {}},
      {L"Baitward", false, {}},
      {L"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    Settings settings;
    SetFields(&settings, before);
    EXPECT_EQ(c.valid, settings.ParseProxyText(W(c.text)));
    EXPECT_TRUE(Fields(settings) == (c.valid ? c.after : before));
  }
}

// The key is the first 16 of the 20 digest bytes. The hash covers the eight characters only;
// sizeof counts the terminating zero as a ninth.
TEST(ProxyValueTest, KeyComesFromTheBuildWord) {
  static_assert(sizeof(BAITWARD_PROXY_KEY_WORD) == 9, "eight characters");
  base::Sha1 sha;
  sha.Update(BAITWARD_PROXY_KEY_WORD, 8);
  uint8_t digest[20], key[16];
  sha.Final(digest);
  base::ProxyValueKey(key);
  EXPECT_EQ(std::vector<uint8_t>(digest, digest + 16), std::vector<uint8_t>(key, key + 16));
}

TEST(ProxyValueTest, EncipheredTextReadsBack) {
  const std::wstring text = L"Baitward:proxy.example:8080:user:p\x00e4ss\x20AC";
  // A null buffer of size 0 asks for the number of bytes needed: 76 bytes of text are filled up to
  // the next multiple of 16, which is 80.
  const uint32_t size = base::EncipherProxyText(W(text), nullptr, 0);
  EXPECT_EQ(80u, size);  // 38 units, 76 bytes, five blocks
  // The extra bytes are preset to 0xEE, so a write past the given size shows in the first of them.
  std::vector<uint8_t> stored(size + 16, 0xEE);
  EXPECT_EQ(size, base::EncipherProxyText(W(text), stored.data(), size));
  EXPECT_EQ(0xEE, stored[size]);
  EXPECT_EQ(text, Text(base::DecipherProxyValue(stored.data(), size)));

  // UTF-16 little-endian under AES-128 with the derived key.
  uint8_t key[16], plain[16];
  base::ProxyValueKey(key);
  // The first block can be deciphered alone, and its 16 bytes hold exactly the eight characters of
  // the prefix, low byte first.
  EXPECT_EQ(16u, base::Aes::DecryptBuffer(stored.data(), 16, key, 16, plain, 16));
  EXPECT_EQ(std::vector<uint8_t>({'B', 0, 'a', 0, 'i', 0, 't', 0, 'w', 0, 'a', 0, 'r', 0, 'd', 0}),
            std::vector<uint8_t>(plain, plain + 16));

  // One byte too few throws and does not give a shortened value. An empty text needs no block and
  // returns 0.
  EXPECT_THROW(base::EncipherProxyText(W(text), stored.data(), size - 1), base::core::Exception);
  EXPECT_EQ(0u, base::EncipherProxyText(RefStringW(), stored.data(), 16));
}

TEST(ProxyValueTest, DecipherDropsOnlyTheTrailingZeros) {
  // The length is given because the text has a zero inside. Its 6 bytes are filled up to 16; the
  // filling must go when reading, but the inner zero must stay.
  const std::wstring text(L"a\0b", 3);
  std::vector<uint8_t> stored(16);
  ASSERT_EQ(16u, base::EncipherProxyText(W(text), stored.data(), 16));
  EXPECT_EQ(text, Text(base::DecipherProxyValue(stored.data(), 16)));
  // A null pointer, or a size below one block, gives an empty text and no exception.
  EXPECT_EQ(0, base::DecipherProxyValue(nullptr, 16).GetLength());
  EXPECT_EQ(0, base::DecipherProxyValue(stored.data(), 1).GetLength());
  // Deciphered under the wrong key (or damaged) the text is no proxy text.
  stored[0] ^= 1;
  Settings settings;
  EXPECT_FALSE(settings.ParseProxyText(base::DecipherProxyValue(stored.data(), 16)));
}

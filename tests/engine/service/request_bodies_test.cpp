// The signed request bodies: pairs, encoding, keys and the signature, checked against an MD5
// of their own (the base library's, not the one that signs).
#include "engine/service/request_bodies.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/service/service_config.h"
#include "foundation/base/counted_ptr.h"
#include "foundation/base/md5_checksum.h"
#include "mail/mail_item/thunderbird_mail.h"

namespace {

using base::RefStringA;

// Copies by length, so a byte of value 0 would not cut the text short in a comparison.
std::string Str(const RefStringA& s) { return std::string(s.GetString(), s.GetLength()); }

// The checksum comes back as wide text; its hex digits are ASCII, so narrowing them one by one
// loses nothing.
std::string Md5Hex(const std::string& bytes) {
  const base::RefStringW wide =
      base::MD5Checksum::GetMD5(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return std::string(wide.GetString(), wide.GetString() + wide.GetLength());
}

// One row for each kind of body. The name serves twice, as the form field and as the first part of
// the signed text, and the key must be the one belonging to that kind.
struct BodyCase {
  const char* what;
  engine::ServiceResult (*build)(const char*, RefStringA*);
  const char* name;
  std::string value;
  std::string encoded;
  const char* key;
};

const BodyCase kCases[] = {
    {"mail check: CRLF, bytes above 127 and +&=%", &engine::BuildMailCheckBody, "email",
     "Subject: a+b&c=d\r\n\r\n100% \xe9t\xe9", "Subject%3a+a%2bb%26c%3dd%0d%0a%0d%0a100%25+%e9t%e9",
     BAITWARD_SERVICE_KEY_A},
    {"mail check of an empty text", &engine::BuildMailCheckBody, "email", "", "",
     BAITWARD_SERVICE_KEY_A},
    {"domain", &engine::BuildDomainBody, "domain", "ex-ample.co.uk", "ex%2dample%2eco%2euk",
     BAITWARD_SERVICE_KEY_B},
    {"WHOIS", &engine::BuildWhoisBody, "whois", "a b", "a+b", BAITWARD_SERVICE_KEY_B},
};

TEST(RequestBodiesTest, SignsEachKindWithItsKey) {
  for (const BodyCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The body starts with 9 characters of old text, so a builder that appends instead of
    // replacing fails the comparison.
    RefStringA body("left over", 9);
    ASSERT_EQ(c.build(c.value.c_str(), &body), engine::kServiceOk);
    // The signature covers the name, the raw value and the key joined without separators. For the
    // domain row that is "domain", "ex-ample.co.uk" and the key, not the encoded
    // "ex%2dample%2eco%2euk".
    const std::string secret = Md5Hex(c.name + c.value + c.key);
    EXPECT_EQ(Str(body), std::string(c.name) + "=" + c.encoded + "&secret=" + secret);
  }
}

TEST(RequestBodiesTest, NullValuesEmptyTheBody) {
  using Builder = engine::ServiceResult (*)(const char*, RefStringA*);
  for (Builder build : {&engine::BuildMailCheckBody, &engine::BuildDomainBody,
                        &engine::BuildWhoisBody}) {
    RefStringA body("left over", 9);
    EXPECT_EQ(build(nullptr, &body), engine::kServiceBadValue);
    // A refused value must also clear the old text, so that a caller who ignores the result cannot
    // send a stale body.
    EXPECT_EQ(body.GetLength(), 0);
    EXPECT_EQ(build("x", nullptr), engine::kServiceBadValue);
  }
  EXPECT_EQ(engine::BuildVersionBody(nullptr), engine::kServiceBadValue);
}

TEST(RequestBodiesTest, MailCheckRequestUsesTheMailsText) {
  auto mail = base::CountedPtr<mail::ThunderbirdMail>::Adopt(new mail::ThunderbirdMail());
  RefStringA body("left over", 9);
  // Must run before Fill, while the mail has no text yet.
  EXPECT_EQ(engine::BuildMailCheckRequest(mail.get(), &body), engine::kServiceBadValue)
      << "a mail without text";
  EXPECT_EQ(body.GetLength(), 0);
  EXPECT_EQ(engine::BuildMailCheckRequest(nullptr, &body), engine::kServiceBadValue);

  // The header passed here has no line end of its own; the mail's text puts CR LF CR LF between it
  // and the body, as the expected encoding below shows.
  ASSERT_TRUE(mail->Fill("From: a@example.com\r\nSubject: Hi", "Body \xfc\r\n", nullptr,
                         nullptr, 1));
  ASSERT_EQ(engine::BuildMailCheckRequest(mail.get(), &body), engine::kServiceOk);
  RefStringA direct;
  ASSERT_EQ(engine::BuildMailCheckBody(mail->GetText(), &direct), engine::kServiceOk);
  // Ties the request to the body builder: the mail's text must pass through unchanged, signature
  // included.
  EXPECT_EQ(Str(body), Str(direct));
  // The byte 0xFC is expected as the single %fc, so the mail's text is not converted to UTF-8 on
  // the way.
  EXPECT_NE(Str(body).find("email=From%3a+a%40example%2ecom%0d%0aSubject%3a+Hi%0d%0a%0d%0a"
                           "Body+%fc%0d%0a&secret="),
            std::string::npos)
      << Str(body);
}

}  // namespace

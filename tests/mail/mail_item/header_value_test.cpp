/*
 * Runs the header field lookup over a table of small header blocks, over a block cut short by its
 * length, and over one with very long names and values. Table rows go through the narrow and the
 * wide lookup, which must agree on what is found. The long block is also read through a filled
 * ThunderbirdMail, so that both readers have to return the same text. The last test derives a
 * Message-ID from a block: the field's value, or else a digest of the block in angle brackets.
 */
#include "mail/mail_item/header_value.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/base/counted_ptr.h"
#include "mail/mail_item/thunderbird_mail.h"

namespace mail {

namespace {

// Built with the explicit length, so bytes behind a zero byte would still show up in a comparison.
std::string Str(const base::RefStringA& s) { return std::string(s.GetString(), s.GetLength()); }

// `value` is compared in rows that find nothing too. It is empty there, because a failed lookup
// has to clear the output.
struct LookupCase {
  const char* what;
  const char* headers;
  const char* name;
  bool found;
  const char* value;
};

const LookupCase kLookups[] = {
    {"plain field", "From: a@example.com\r\nMessage-ID: <1@example.com>\r\nSubject: x",
     "Message-ID", true, "<1@example.com>"},
    {"name in another case", "message-id: <2@example.com>\r\n", "Message-ID", true,
     "<2@example.com>"},
    {"no blank after the colon", "Subject: s\r\nMessage-ID:<3@example.com>", "Message-ID", true,
     "<3@example.com>"},
    {"blanks after the colon are no part of the value", "Message-ID: \t <4@example.com>",
     "Message-ID", true, "<4@example.com>"},
    {"a longer name that ends in the name is another field",
     "X-Original-Message-ID: <old@example.net>\r\nMessage-ID: <5@example.com>\r\n",
     "Message-ID", true, "<5@example.com>"},
    {"only the longer name", "X-Original-Message-ID: <old@example.net>\r\n", "Message-ID", false,
     ""},
    {"the name inside a value is no field", "Subject: see Message-ID: <x>\r\n", "Message-ID", false,
     ""},
    {"the name inside a folded line is no field", "Subject: a\r\n Message-ID: <x>\r\n",
     "Message-ID", false, ""},
    {"a name prefix is no field", "Message: hello\r\n", "Message-ID", false, ""},
    {"folded value keeps its line break", "Subject: first\r\n second\r\n\tthird\r\nTo: b",
     "Subject", true, "first\r\n second\r\n\tthird"},
    {"line feeds alone", "From: a\nSubject: lf only\nTo: b\n", "Subject", true, "lf only"},
    {"empty value", "Subject:\r\nTo: b", "Subject", true, ""},
    {"the first field of the name counts", "Subject: one\r\nSubject: two\r\n", "subject", true,
     "one"},
    {"no such field", "From: a\r\nTo: b\r\n", "Subject", false, ""},
};

TEST(HeaderValueTest, FindsFieldsByNameAtTheStartOfALine) {
  for (const LookupCase& c : kLookups) {
    SCOPED_TRACE(c.what);
    // Old text goes in first, so a lookup that merely returns false without emptying the output
    // fails the test.
    base::RefStringA value("stale", -1);
    EXPECT_EQ(c.found, GetHeaderValue(c.headers, c.name, &value));
    EXPECT_EQ(c.value, Str(value));

    base::RefStringW wide;
    EXPECT_EQ(c.found, GetHeaderValueW(c.headers, c.name, &wide));
    // Comparing lengths is enough to catch a cut or missing value: the table is plain ASCII, where
    // one byte widens to one character.
    EXPECT_EQ(std::string(c.value).size(), static_cast<size_t>(wide.GetLength()));
  }
}

TEST(HeaderValueTest, RefusesMissingArguments) {
  base::RefStringA value;
  EXPECT_FALSE(GetHeaderValue(nullptr, "Subject", &value));
  EXPECT_FALSE(GetHeaderValue("Subject: x", nullptr, &value));
  EXPECT_FALSE(GetHeaderValue("Subject: x", "", &value));
  EXPECT_FALSE(GetHeaderValue("Subject: x", "Subject", nullptr));
}

TEST(HeaderValueTest, SearchesOnlyTheGivenLength) {
  // The first line takes 10 bytes and its line break 2, so Message-ID starts at offset 12. A
  // length of 12 therefore leaves that field out although the array goes on, and a length of 10
  // ends a value without any line break behind it.
  const char block[] = "Subject: a\r\nMessage-ID: <past-the-end@example.com>";
  base::RefStringA value;
  EXPECT_FALSE(FindHeaderValue(block, 12, "Message-ID", &value));
  EXPECT_TRUE(FindHeaderValue(block, 10, "Subject", &value));
  EXPECT_EQ("a", Str(value));
}

// The mail and the free function read the same text from one header block, whatever the
// lengths of the name and the value.
TEST(HeaderValueTest, MailAndFreeFunctionAgreeOnLongNamesAndValues) {
  // The name has 302 characters, the values 5000 and 3003, so a fixed-size buffer on either path
  // would cut them.
  const std::string longName = "X-" + std::string(300, 'N');
  const std::string longValue(5000, 'v');
  const std::string folded = std::string(1500, 'a') + "\r\n " + std::string(1500, 'b');
  const std::string headers = "From: a@example.com\r\n" + longName + ": " + longValue +
                              "\r\nSubject: " + folded + "\r\nMessage-ID: <long@example.com>";
  auto mail = base::CountedPtr<ThunderbirdMail>::Adopt(new ThunderbirdMail());
  ASSERT_TRUE(mail->Fill(headers.c_str(), "body", nullptr, nullptr, 1));

  for (const std::string& name : {longName, std::string("Subject"), std::string("Message-ID")}) {
    SCOPED_TRACE(name.substr(0, 20));
    base::RefStringA fromMail;
    base::RefStringA fromBlock;
    ASSERT_TRUE(mail->GetHeader(name.c_str(), &fromMail));
    ASSERT_TRUE(GetHeaderValue(headers.c_str(), name.c_str(), &fromBlock));
    EXPECT_EQ(Str(fromBlock), Str(fromMail));
  }
  // Agreement alone would also hold if both readers cut the text alike, so the values are compared
  // with the originals as well.
  base::RefStringA value;
  ASSERT_TRUE(mail->GetHeader(longName.c_str(), &value));
  EXPECT_EQ(longValue, Str(value));
  ASSERT_TRUE(mail->GetHeader("Subject", &value));
  EXPECT_EQ(folded, Str(value));
}

TEST(MessageIdTest, TakesTheFieldElseTheDigestOfTheHeaderBlock) {
  EXPECT_EQ("<a@example.com>", Str(DeriveMessageId("Message-ID: <a@example.com>", 27)));
  EXPECT_EQ("<b@example.com>", Str(DeriveMessageId("Message-Id:<b@example.com>\r\n", 28)));
  // MD5 of the 14 bytes "Subject: hello".
  EXPECT_EQ("<960ea71df2516218c28bd813a5b3343b>", Str(DeriveMessageId("Subject: hello", 14)));
  // A field that is not the Message-ID does not count, nor does an empty one.
  const char xOnly[] = "X-Original-Message-ID: <old@example.net>";
  // 32 hex digits and two angle brackets make 34. The "- 1" keeps the array's closing zero out of
  // the block.
  EXPECT_EQ(34, DeriveMessageId(xOnly, sizeof xOnly - 1).GetLength());
  const char empty[] = "Subject: hello\r\nMessage-ID: ";
  const base::RefStringA fromEmpty = DeriveMessageId(empty, sizeof empty - 1);
  EXPECT_EQ(34, fromEmpty.GetLength());
  // The digest covers the whole block, including the line of the empty field, so it differs from
  // that of the Subject line alone.
  EXPECT_NE(Str(fromEmpty), Str(DeriveMessageId("Subject: hello", 14)));
}

}  // namespace

}  // namespace mail

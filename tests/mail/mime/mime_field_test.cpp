/*
 * Reads single header fields and whole header blocks from a range of bytes, then takes their
 * values and parameters out again. The two Load helpers pass a string on as pointer and length,
 * and the tests compare the returned number of bytes consumed, where 0 stands for failure. Field
 * tests come first, since a header block is a run of such fields closed by an empty line. Expected
 * values are exact bytes, so folds and trailing blanks count.
 */
#include <gtest/gtest.h>

#include <string>

#include "mail/mime/mime_header.h"

namespace mail {

namespace {

// The length travels with the pointer, so a zero byte inside `text` is content and does not end
// it.
int32_t Load(MimeField& field, const std::string& text) {
  return field.Load(text.data(), static_cast<int32_t>(text.size()));
}

int32_t Load(MimeHeader& header, const std::string& text) {
  return header.Load(text.data(), static_cast<int32_t>(text.size()));
}

// `out` starts with a marker, which keeps a missing parameter apart from an empty one:
// "text/plain; boundary=" gives "", while "text/plain" gives "<absent>". This relies on
// GetParameter leaving `out` alone when it finds nothing.
std::string Parameter(const std::string& value, const char* name, bool* found = nullptr) {
  MimeField field("Content-Type", value);
  std::string out = "<absent>";
  const bool ok = field.GetParameter(name, out);
  if (found) *found = ok;
  return out;
}

}  // namespace

TEST(MimeFieldTest, LoadsOneFieldWithItsFoldedLines) {
  const struct {
    std::string text;
    int32_t consumed;
    const char* name;
    std::string value;
  } cases[] = {
      {"Subject: hi\r\nNext: x\r\n", 13, "Subject", "hi"},
      {"Subject: \t hi there \r\n", 22, "Subject", "hi there "},
      {"Subject: a\r\n b\r\n\tc\r\nX: y\r\n", 20, "Subject", "a\r\n b\r\n\tc"},
      {"Subject:\r\n", 10, "Subject", ""},
      {"NoColon\r\n", 9, "", "NoColon"},
      {" stray line\r\nTo: a@b\r\n", 22, "To", "a@b"},
      {"X-Odd : v\r\n", 11, "X-Odd ", "v"},
      {"A: 1\nB: 2\n\r\n\r\nbody", 12, "A", "1\nB: 2\n"},   // line feeds alone
      {std::string("Subject: a\0b\r\n", 14), 14, "Subject", std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    MimeField field;
    EXPECT_EQ(c.consumed, Load(field, c.text)) << c.text;
    EXPECT_EQ(c.name, field.GetName()) << c.text;
    EXPECT_EQ(c.value, field.GetValue()) << c.text;
  }
}

// "Subject: a\r\n b" does hold a line break, but the blank behind it makes it a fold, so the field
// is still open when the range ends.
TEST(MimeFieldTest, FailsWithoutAFinalLineBreakOrAtTheEmptyLine) {
  for (const std::string text : {"Subject: open", "Subject: a\r\n b", "\r\nSubject: x\r\n",
                                 " only a stray line", ""}) {
    MimeField field;
    EXPECT_EQ(0, Load(field, text)) << text;
  }
  // The range ends before the line break that the text has behind it.
  const std::string text = "Subject: x\r\n";
  // `text` has 12 bytes, so a range of 11 holds the carriage return without its line feed.
  MimeField field;
  EXPECT_EQ(0, field.Load(text.data(), 11));
}

TEST(MimeFieldTest, DecodesEncodedWordsByTheFieldsCoder) {
  MimeField field;
  ASSERT_GT(Load(field, "Subject: =?ISO-8859-1?Q?Gr=FC=DFe?= =?utf-8?B?IGF1cw==?=\r\n"), 0);
  // The blank between two encoded words is dropped; the one before "aus" comes out of the base64
  // word itself. The literal is split because the "e" would otherwise be read as a further hex
  // digit of \xDF.
  EXPECT_EQ("Gr\xFC\xDF" "e aus", field.GetValue());
  // With two charsets in one value, that of the first encoded word is reported.
  EXPECT_EQ("ISO-8859-1", field.GetCharset());
  ASSERT_GT(Load(field, "From: =?utf-8?q?J=C3=B6rg?= <j@example.org>\r\n"), 0);
  EXPECT_EQ("J\xC3\xB6rg <j@example.org>", field.GetValue());
  // The same field is loaded again, so the charset of an earlier load must not survive.
  ASSERT_GT(Load(field, "X-Plain: no words\r\n"), 0);
  EXPECT_EQ("", field.GetCharset());
}

// An unquoted value ends at characters such as '.', '=' or ';', while '/', '?' and bytes above
// 0x7F belong to it. A name has to match as a whole, so "filename" does not answer for "name", and
// text before the first semicolon is not taken as a parameter.
TEST(MimeFieldTest, FindsParameters) {
  const struct {
    std::string value;
    const char* name;
    std::string expected;  // "<absent>" when not found
  } cases[] = {
      {"multipart/mixed; boundary=\"abc.def\"", "boundary", "abc.def"},
      {"multipart/mixed; BOUNDARY=simple", "boundary", "simple"},
      {"multipart/mixed; boundary=abc.def", "boundary", "abc"},   // cut at the full stop
      {"multipart/mixed; boundary=a=b", "boundary", "a"},
      // Folded values: the line break before the parameter is skipped like a blank.
      {"multipart/alternative;\r\n\tboundary=\"----=_NextPart_000\"", "boundary", "----=_NextPart_000"},
      {"multipart/related;\r\n boundary=plain;\r\n type=\"text/html\"", "boundary", "plain"},
      {"multipart/related;\r\n boundary=plain;\r\n type=\"text/html\"", "type", "text/html"},
      {"text/plain; charset=utf-8; format=flowed", "format", "flowed"},
      {"text/plain;; ;charset=x", "charset", "x"},
      {"text/plain; charsetx=y", "charset", "<absent>"},
      {"text/plain; filename=a.txt", "name", "<absent>"},
      {"text/plain; name =\"spaced\"", "name", "spaced"},
      {"text/plain; name=\"a b.pdf\"", "name", "a b.pdf"},
      {"text/plain; name=\"unterminated", "name", "unterminated"},
      {"text/plain; name=caf\xC3\xA9/x?y", "name", "caf\xC3\xA9/x?y"},
      {"text/plain; boundary=", "boundary", ""},
      {"text/plain", "charset", "<absent>"},
      {"boundary=nosemicolon", "boundary", "<absent>"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Parameter(c.value, c.name)) << c.value;
}

TEST(MimeFieldTest, SetsParametersInQuotes) {
  // A parameter that exists is replaced in its place and keeps the spelling of its name, so "NAME"
  // changes "name". A new one goes to the end, and a value that already has quotes gets no second
  // pair.
  MimeField field("Content-Type", "text/plain; charset=us-ascii; name=\"old.txt\"");
  field.SetParameter("charset", "utf-8");
  field.SetParameter("NAME", "new file.txt");
  field.SetParameter("format", "\"flowed\"");
  EXPECT_EQ("text/plain; charset=\"utf-8\"; name=\"new file.txt\"; format=\"flowed\"",
            field.GetValue());
  std::string type;
  field.GetValueWithoutParameters(type);
  EXPECT_EQ("text/plain", type);
  MimeField spaced("Content-Type", "text/html \t ;charset=x");
  spaced.GetValueWithoutParameters(type);
  EXPECT_EQ("text/html", type);
}

TEST(MimeHeaderTest, LoadsFieldsUpToTheEmptyLine) {
  MimeHeader header;
  const std::string text = "From: a@b\r\nSubject: s\r\n t\r\n\r\nbody";
  // The count includes the empty line, so a caller finds the body right behind it; only the 4
  // bytes of "body" remain.
  EXPECT_EQ(static_cast<int32_t>(text.size()) - 4, Load(header, text));
  ASSERT_EQ(2u, header.GetFields().size());
  EXPECT_STREQ("a@b", header.GetFrom());
  EXPECT_STREQ("s\r\n t", header.GetSubject());
  EXPECT_STREQ("a@b", header.GetFieldValue("FROM"));
  EXPECT_EQ(nullptr, header.GetFieldValue("To"));
  EXPECT_EQ(nullptr, header.GetContentType());
}

TEST(MimeHeaderTest, AHeaderEndingWithItsRangeDoesNotReachBeyondIt) {
  // Without the empty line, the "\r\n" that the empty line would have lies outside the range.
  const std::string text = "Content-Type: text/plain\r\nX: y\r\n";
  MimeHeader header;
  EXPECT_EQ(static_cast<int32_t>(text.size()), Load(header, text));
  EXPECT_EQ(2u, header.GetFields().size());
  // A range cut in the middle of the empty line still ends the header, and just the bytes present
  // are counted.
  EXPECT_EQ(1, Load(header, "\r"));
  EXPECT_EQ(2, Load(header, "\r\nbody"));
  EXPECT_EQ(0, Load(header, ""));
  // One open field fails the whole block, although the field before it is complete.
  EXPECT_EQ(0, Load(header, "Subject: x\r\nTo: open"));
}

TEST(MimeHeaderTest, MediaTypeMainTypeAndSubType) {
  // A header without a content type counts as text/plain.
  MimeHeader none;
  EXPECT_EQ(kMediaText, none.GetMediaType());
  EXPECT_EQ("text", none.GetMainType());
  EXPECT_EQ("plain", none.GetSubType());
  EXPECT_EQ("", none.GetBoundary());

  MimeHeader header;
  ASSERT_GT(Load(header, "content-type: Multipart/Mixed;\r\n boundary=\"b1\"; name=x.zip\r\n\r\n"), 0);
  EXPECT_EQ(kMediaMultipart, header.GetMediaType());
  EXPECT_EQ("Multipart", header.GetMainType());
  EXPECT_EQ("Mixed", header.GetSubType());
  EXPECT_EQ("b1", header.GetBoundary());
  EXPECT_EQ("x", header.GetName());

  MimeHeader odd;
  ASSERT_GT(Load(odd, "Content-Type: text\r\nContent-Transfer-Encoding: base64\r\n\r\n"), 0);
  EXPECT_EQ("text", odd.GetMainType());
  // Without a slash, the single word serves as both main type and subtype.
  EXPECT_EQ("text", odd.GetSubType());
  EXPECT_STREQ("base64", odd.GetTransferEncoding());
}

}  // namespace mail

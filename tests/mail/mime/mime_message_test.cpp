/*
 * Loads complete mails and compares the resulting tree of parts with what the text should give.
 * Most tests go through Loaded, which parses in its constructor and gathers the leaves, so that a
 * test can ask for the content or type of a leaf by its index. Two rules run through the expected
 * values: the line break before a delimiter belongs to the delimiter, and contents come back as
 * raw bytes after the transfer encoding is undone, without charset conversion. Further tests cover
 * failed loads and a reduced load that has to agree with the full one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/mime/mime_char.h"
#include "mail/mime/mime_message.h"

namespace mail {

namespace {

// A loaded mail and its leaves, depth-first.
struct Loaded {
  // The leaves point into this member, and for a mail without parts the one leaf is this member
  // itself. They hold only while the object exists and stays in place.
  MimeMessage message;
  int32_t result = 0;
  std::vector<MimeBodyPart*> leaves;

  explicit Loaded(const std::string& text) {
    result = message.Load(text.data(), static_cast<int32_t>(text.size()));
    message.GetLeafParts(leaves);
  }

  // The marker remains when GetText writes nothing, which tells a part without content from one
  // whose content is empty. `at` throws for a missing leaf, so a wrong index fails the test
  // instead of reading past the vector.
  std::string Text(size_t leaf) const {
    std::string text = "<no content>";
    leaves.at(leaf)->GetText(text);
    return text;
  }

  std::string Type(size_t leaf) const {
    // GetContentType gives null for a part without that field, and a null pointer must not be
    // turned into a string.
    const char* type = leaves.at(leaf)->GetContentType();
    return type ? type : "<none>";
  }
};

// Works on any part, also on one that is no leaf, such as a multipart part whose own content is
// its preamble.
std::string Content(const MimeBodyPart& part) {
  std::string text = "<no content>";
  part.GetText(text);
  return text;
}

}  // namespace

TEST(MimeMessageTest, SinglePartPlainText) {
  const std::string mail =
      "From: Alice <alice@example.org>\r\n"
      "To: bob@example.org\r\n"
      "Subject: Lunch\r\n"
      "Message-ID: <1@example.org>\r\n"
      "\r\n"
      "See you at noon.\r\n";
  Loaded m(mail);
  EXPECT_EQ(static_cast<int32_t>(mail.size()), m.result);
  EXPECT_EQ(4u, m.message.GetFields().size());
  ASSERT_EQ(1u, m.leaves.size());
  EXPECT_EQ(&m.message, m.leaves[0]);
  // There is no Content-Type field here, so text is the default.
  EXPECT_TRUE(m.message.IsText());
  // No delimiter follows, so the last line break stays in the content.
  EXPECT_EQ("See you at noon.\r\n", m.Text(0));
  EXPECT_STREQ("Lunch", m.message.GetSubject());
}

TEST(MimeMessageTest, SinglePartQuotedPrintableHtml) {
  Loaded m(
      "Subject: News\r\n"
      "Content-Type: text/html; charset=\"iso-8859-1\"\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n"
      "\r\n"
      "<a href=3D\"http://example.org/\">Gr=FC=DFe</a> and a very long line that is =\r\n"
      "continued<br>\r\n");
  ASSERT_EQ(1u, m.leaves.size());
  // "=3D" becomes "=", and "=" at the end of a line joins it with the next, while the plain line
  // break behind "<br>" is kept. The bytes FC and DF stay in the charset of the mail.
  EXPECT_EQ("<a href=\"http://example.org/\">Gr\xFC\xDF" "e</a> and a very long line that is "
            "continued<br>\r\n",
            m.Text(0));
  EXPECT_EQ("html", m.message.GetSubType());
}

TEST(MimeMessageTest, MultipartAlternativeWithAFoldedBoundary) {
  Loaded m(
      "Subject: Offer\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/alternative;\r\n"
      "\tboundary=\"----=_NextPart_000_0012_01D0\"\r\n"
      "\r\n"
      "This is a multi-part message in MIME format.\r\n"
      "\r\n"
      "------=_NextPart_000_0012_01D0\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n"
      "\r\n"
      "Plain offer\r\n"
      "------=_NextPart_000_0012_01D0\r\n"
      "Content-Type: text/html; charset=utf-8\r\n"
      "\r\n"
      "<p>HTML offer</p>\r\n"
      "------=_NextPart_000_0012_01D0--\r\n"
      "epilogue text\r\n");
  // The delimiter lines show six dashes: two that mark a delimiter and four that belong to the
  // boundary. The epilogue behind the closing delimiter ends up in neither leaf.
  ASSERT_EQ(2u, m.leaves.size());
  EXPECT_EQ("text/plain; charset=utf-8", m.Type(0));
  EXPECT_EQ("Plain offer", m.Text(0));
  EXPECT_EQ("<p>HTML offer</p>", m.Text(1));
  // The preamble, with the delimiter's line break, is the multipart part's own content.
  EXPECT_EQ("This is a multi-part message in MIME format.\r\n\r\n", Content(m.message));
  EXPECT_EQ(2u, m.message.GetParts().size());
}

TEST(MimeMessageTest, MultipartMixedWithABase64Attachment) {
  std::string pdf = "%PDF-1.4";
  // The length is given because the bytes begin with a zero, at which a plain C string would
  // already end.
  pdf += std::string("\0\x01\xff\xfe", 4);
  Loaded m(
      "Content-Type: multipart/mixed; boundary=frontier\r\n"
      "\r\n"
      "--frontier\r\n"
      "Content-Type: text/plain\r\n"
      "\r\n"
      "Please find the report attached.\r\n"
      "--frontier\r\n"
      "Content-Type: application/pdf; name=\"report.pdf\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "Content-Disposition: attachment; filename=\"report.pdf\"\r\n"
      "\r\n"
      "JVBE\r\nRi0x\r\nLjQAAf/+\r\n"
      "--frontier--\r\n");
  ASSERT_EQ(2u, m.leaves.size());
  EXPECT_TRUE(m.leaves[0]->IsText());
  EXPECT_EQ("Please find the report attached.", m.Text(0));
  EXPECT_EQ(kMediaApplication, m.leaves[1]->GetMediaType());
  // The base64 text is spread over three lines of 3, 3 and 6 decoded bytes. Their 12 bytes are the
  // 8 of "%PDF-1.4" and the 4 added above, so the line breaks in between must be skipped.
  EXPECT_EQ(pdf, m.Text(1));  // zero bytes included
  std::vector<MimeBodyPart*> named;
  // Only the attachment has a name, so the text part is left out.
  ASSERT_EQ(1, m.message.GetNamedParts(named));
  EXPECT_EQ(m.leaves[1], named[0]);
  EXPECT_EQ("report.pdf", named[0]->GetName());
}

TEST(MimeMessageTest, NestedMixedRelatedAlternativeWithQuotedPrintableHtml) {
  Loaded m(
      "Content-Type: multipart/mixed; boundary=\"outer\"\r\n"
      "\r\n"
      "--outer\r\n"
      "Content-Type: multipart/related; boundary=\"related\"; type=\"multipart/alternative\"\r\n"
      "\r\n"
      "--related\r\n"
      "Content-Type: multipart/alternative;\r\n boundary=alt\r\n"
      "\r\n"
      "--alt\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n"
      "\r\n"
      "Caf=C3=A9\r\n"
      "--alt\r\n"
      "Content-Type: text/html; charset=utf-8\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n"
      "\r\n"
      "<img src=3D\"cid:logo\"> Caf=C3=A9 =\r\n"
      "menu\r\n"
      "--alt--\r\n"
      "\r\n"
      "--related\r\n"
      "Content-Type: image/png\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "Content-ID: <logo>\r\n"
      "\r\n"
      "iVBORw==\r\n"
      "--related--\r\n"
      "\r\n"
      "--outer\r\n"
      "Content-Type: application/zip; name=menu.zip\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "UEsDBA==\r\n"
      "--outer--\r\n");
  // Leaves come in the order of the text, across three levels of multipart parts. Each closing
  // delimiter returns to the part around it: behind "--alt--" the image still belongs to the
  // related part, and behind "--related--" the archive belongs to the outermost one.
  ASSERT_EQ(4u, m.leaves.size());
  EXPECT_EQ("Caf\xC3\xA9", m.Text(0));
  EXPECT_EQ("<img src=\"cid:logo\"> Caf\xC3\xA9 menu", m.Text(1));
  EXPECT_EQ("text/html; charset=utf-8", m.Type(1));
  EXPECT_EQ(std::string("\x89PNG", 4), m.Text(2));
  EXPECT_EQ("PK\x03\x04", m.Text(3));
  EXPECT_EQ("menu", m.leaves[3]->GetName());  // unquoted: cut at the full stop
}

TEST(MimeMessageTest, LineFeedsAloneMakeOneFieldAndATextBody) {
  // As the mail item joins them: the header block, "\r\n\r\n" and the body.
  Loaded m("From: a@example.org\nSubject: LF only\nContent-Type: text/html\n"
           "\r\n\r\n"
           "<p>body</p>\n");
  // A bare line feed does not end a field. The first "\r\n" ends the From field with the other
  // lines inside its value, and the second one is the empty line before the body.
  ASSERT_EQ(1u, m.message.GetFields().size());
  EXPECT_EQ("a@example.org\nSubject: LF only\nContent-Type: text/html\n",
            m.message.GetFields().front().GetValue());
  ASSERT_EQ(1u, m.leaves.size());
  // The content type is buried in the From value and is not seen as a field, so this is the
  // default for a missing one, not the effect of "text/html".
  EXPECT_TRUE(m.message.IsText());
  EXPECT_EQ("<p>body</p>\n", m.Text(0));
}

TEST(MimeMessageTest, UnquotedBoundaryIsCutAtAFullStop) {
  // The cut boundary "a" still finds the delimiter lines, but "--a.b--" no longer closes:
  // behind it begins one more (empty) part.
  Loaded m(
      "Content-Type: multipart/mixed; boundary=a.b\r\n\r\n"
      "--a.b\r\nContent-Type: text/plain\r\n\r\none\r\n"
      "--a.b\r\nContent-Type: text/plain\r\n\r\ntwo\r\n"
      "--a.b--\r\n");
  EXPECT_EQ("a", m.message.GetBoundary());
  ASSERT_EQ(3u, m.leaves.size());
  EXPECT_EQ("one", m.Text(0));
  EXPECT_EQ("two", m.Text(1));
  EXPECT_EQ("<no content>", m.Text(2));
}

TEST(MimeMessageTest, MultipartWithoutBoundaryKeepsItsBodyAsContent) {
  Loaded m("Content-Type: multipart/mixed\r\n\r\n--x\r\nContent-Type: text/plain\r\n\r\nhi\r\n--x--\r\n");
  EXPECT_GT(m.result, 0);
  // Without a boundary there is nothing to split at. The part then has no children and is not
  // listed as a leaf either, so code that walks only the leaves finds nothing; the body can be
  // read from the message itself.
  EXPECT_TRUE(m.message.GetParts().empty());
  EXPECT_TRUE(m.leaves.empty());
  EXPECT_EQ("--x\r\nContent-Type: text/plain\r\n\r\nhi\r\n--x--\r\n", Content(m.message));
}

TEST(MimeMessageTest, HeaderOnlyAndEmptyPartsKeepTheFollowingParts) {
  const std::string mail =
      "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
      "--b\r\nContent-Type: text/plain\r\n"   // header only: its range ends behind this line
      "\r\n--b\r\n"                           // an empty part between two delimiters
      "\r\n--b\r\nContent-Type: text/plain\r\n\r\nlast\r\n--b--\r\n";
  Loaded m(mail);
  EXPECT_EQ(static_cast<int32_t>(mail.size()), m.result);
  // The first part has two line breaks before the next delimiter. One completes its field and the
  // other belongs to the delimiter, so the header loads although no empty line follows. An empty
  // part also counts as loaded, which keeps the index of the parts behind it.
  ASSERT_EQ(3u, m.leaves.size());
  EXPECT_EQ("<no content>", m.Text(0));
  EXPECT_EQ(1u, m.leaves[0]->GetFields().size());
  EXPECT_EQ("<no content>", m.Text(1));
  EXPECT_TRUE(m.leaves[1]->GetFields().empty());
  EXPECT_EQ("last", m.Text(2));

  // A whole mail that is nothing but its header.
  const std::string header = "Subject: header only\r\n";
  MimeMessage message;
  EXPECT_EQ(static_cast<int32_t>(header.size()),
            message.Load(header.data(), static_cast<int32_t>(header.size())));
  // The load succeeds with a positive count even though there is no body to give.
  EXPECT_EQ("<no content>", Content(message));
}

TEST(MimeMessageTest, AnAttachedMessageIsALeafThatLoadsOnItsOwn) {
  Loaded m(
      "Content-Type: multipart/mixed; boundary=\"fwd\"\r\n\r\n"
      "--fwd\r\nContent-Type: text/plain\r\n\r\nForwarded below.\r\n"
      "--fwd\r\nContent-Type: message/rfc822\r\n\r\n"
      "Subject: inner\r\nContent-Type: multipart/alternative; boundary=in\r\n\r\n"
      "--in\r\nContent-Type: text/plain\r\n\r\ninner text\r\n--in--\r\n"
      "--fwd--\r\n");
  // The attached message is not split during the outer load: its own two fields and its inner
  // multipart stay together as the content of one leaf.
  ASSERT_EQ(2u, m.leaves.size());
  EXPECT_EQ(kMediaMessage, m.leaves[1]->GetMediaType());
  MimeMessage inner;
  // The line break before "--fwd--" goes to the outer delimiter, so the inner mail ends directly
  // with "--in--". The inner load has to accept a closing delimiter without a line break behind
  // it.
  EXPECT_GT(m.leaves[1]->GetAttachedMessage(inner), 0);
  EXPECT_STREQ("inner", inner.GetSubject());
  std::vector<MimeBodyPart*> innerLeaves;
  ASSERT_EQ(1, inner.GetLeafParts(innerLeaves));
  EXPECT_EQ("inner text", Content(*innerLeaves[0]));
}

TEST(MimeMessageTest, TransferEncodingsThatAreNotRegisteredKeepTheBytes) {
  // The body would change under either known decoding: quoted-printable would turn "=41" into "A",
  // and base64 would read "SGVsbG8=" as "Hello". Unchanged bytes therefore show that neither coder
  // ran.
  for (const char* encoding : {"7bit", "8bit", "binary", "x-uuencode", ""}) {
    Loaded m(std::string("Content-Transfer-Encoding: ") + encoding + "\r\n\r\n=41 SGVsbG8=\r\n");
    EXPECT_EQ("=41 SGVsbG8=\r\n", m.Text(0)) << encoding;
  }
}

TEST(MimeMessageTest, FailedChildEndsTheLoadAndKeepsTheEarlierParts) {
  Loaded m(
      "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
      "--b\r\nContent-Type: text/plain\r\n\r\nfirst\r\n"
      "--b\r\nContent-Type: text/plain"   // its field has no line break before the delimiter
      "\r\n--b\r\nContent-Type: text/plain\r\n\r\nnever read\r\n--b--\r\n");
  // The only line break behind the second part's field belongs to the delimiter, so the field is
  // open and its load fails. The failed part is not kept and the third one is not reached, but
  // "first" remains readable.
  EXPECT_LT(m.result, 1);
  ASSERT_EQ(1u, m.leaves.size());
  EXPECT_EQ("first", m.Text(0));
}

// A reader that needs only the content fields, and decodes contents only when it reads them,
// gets the same parts, types and contents as a full load, with every other field left out.
TEST(MimeMessageTest, ContentFieldsOnlyAndDecodingOnReadKeepThePartsTypesAndContents) {
  struct Row {
    const char* what;
    std::string mail;
  };
  const Row rows[] = {
      {"alternative with other fields before, between and behind the content fields",
       "From: a@example.org\r\nContent-Type: multipart/alternative;\r\n boundary=\"b\"\r\n"
       "Subject: =?utf-8?q?Caf=C3=A9?=\r\nX-Long: folded\r\n\tover two lines\r\n\r\n"
       "--b\r\nX-Before: 1\r\nContent-Type: text/plain\r\nContent-ID: <p>\r\n"
       "CONTENT-TRANSFER-ENCODING: quoted-printable\r\n\r\nCaf=C3=A9\r\n"
       "--b\r\ncontent-type: text/html\r\nContent-Transfer-Encoding: base64\r\n"
       "Content-Disposition: inline\r\n\r\nPGI+PC9iPg==\r\n--b--\r\n"},
      {"a second content type and a field without a colon",
       "Content-Type: text/plain\r\nno colon here\r\nContent-Type: text/html\r\n\r\nbody\r\n"},
      {"a skipped field without its final line break fails the load as before",
       "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
       "--b\r\nContent-Type: text/plain\r\n\r\nfirst\r\n"
       "--b\r\nX-Other: cut"
       "\r\n--b\r\nContent-Type: text/plain\r\n\r\nnever read\r\n--b--\r\n"},
      {"no content field at all", "From: a@example.org\r\nSubject: hi\r\n\r\ntext\r\n"},
      {"a preamble, an empty part and a nested alternative",
       "Content-Type: multipart/mixed; boundary=o\r\n\r\npreamble=\r\n text\r\n"
       "--o\r\n--o\r\nContent-Type: multipart/alternative; boundary=a\r\n\r\n"
       "--a\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nsoft=\r\nbreak=3D\r\n"
       "--a\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\nPGI+\r\n"
       "--a--\r\n--o--\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The reference: the same text loaded with both switches off.
    Loaded full(row.mail);
    MimeMessage message;
    // The switches are set before the load they are to govern. They are set on the message alone,
    // so its parts have to take them over; the field check below looks at the leaves for this
    // reason.
    message.SetContentFieldsOnly(true);
    message.SetDecodeOnRead(true);
    const int32_t result = message.Load(row.mail.data(), static_cast<int32_t>(row.mail.size()));
    std::vector<MimeBodyPart*> leaves;
    message.GetLeafParts(leaves);
    // Also holds for the row that fails: leaving a field out must not hide that its line break is
    // missing.
    EXPECT_EQ(full.result, result);
    // Must end the test on a difference, because the loop below uses one index for both lists.
    ASSERT_EQ(full.leaves.size(), leaves.size());
    for (size_t i = 0; i < leaves.size(); ++i) {
      // Content reads the part through GetText, which is where a postponed decoding has to happen.
      EXPECT_EQ(full.Text(i), Content(*leaves[i])) << "leaf " << i;
      EXPECT_EQ(full.leaves[i]->GetMediaType(), leaves[i]->GetMediaType()) << "leaf " << i;
      EXPECT_EQ(full.Type(i), leaves[i]->GetContentType() ? leaves[i]->GetContentType() : "<none>");
      for (const MimeField& field : leaves[i]->GetFields()) {
        // Sharing the prefix "Content-" is not enough to be kept: the first row also has
        // Content-ID and Content-Disposition, and both must be gone. Upper and lower case may
        // differ, as in "CONTENT-TRANSFER-ENCODING".
        EXPECT_TRUE(MimeChar::EqualNoCase(field.Name(), "Content-Type") ||
                    MimeChar::EqualNoCase(field.Name(), "Content-Transfer-Encoding"))
            << field.Name();
      }
    }
  }
}

}  // namespace mail

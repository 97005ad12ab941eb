/*
 * Builds MIME headers and part trees in memory, stores them as text, loads that text back and
 * compares the two sides. StoreText, Content and ExpectSameTree carry this round trip. Other
 * checks fix exact bytes and return values: short buffers, generated boundaries, default content
 * types, encoded header words, attached messages and files. Automatic folding is a setting held
 * outside the headers, so the test that turns it on has to turn it off again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mail/mime/mime_coder_registry.h"
#include "mail/mime/mime_message.h"

namespace mail {

namespace {

std::string StoreText(const MimeBodyPart& part) {
  const int32_t length = part.GetLength();
  std::string text(static_cast<size_t>(length), '\0');
  const int32_t written = part.Store(&text[0], length);
  EXPECT_EQ(length, written) << "the length must be the stored size";
  // Store returns -1 for a part with children but no boundary. Cast to size_t that would be a huge
  // size, so a negative result becomes an empty string.
  text.resize(static_cast<size_t>(written > 0 ? written : 0));
  return text;
}

std::string StoreText(const MimeHeader& header) {
  const int32_t length = header.GetLength();
  std::string text(static_cast<size_t>(length), '\0');
  EXPECT_EQ(length, header.Store(&text[0], length));
  return text;
}

std::string Content(const MimeBodyPart& part) {
  std::string text;
  // GetText leaves its argument alone when there is no content, so such a part compares as an
  // empty string.
  part.GetText(text);
  return text;
}

void ExpectSameFields(const MimeHeader& expected, const MimeHeader& actual) {
  // ASSERT returns only from this helper, and the caller goes on after a mismatch. The counts must
  // agree before the loop, since e steps along the expected list and would run past its end.
  ASSERT_EQ(expected.GetFields().size(), actual.GetFields().size());
  auto e = expected.GetFields().begin();
  for (const MimeField& field : actual.GetFields()) {
    EXPECT_EQ(e->GetName(), field.GetName());
    EXPECT_EQ(e->GetValue(), field.GetValue());
    ++e;
  }
}

// The same tree: fields, contents and children, part by part.
void ExpectSameTree(const MimeBodyPart& expected, const MimeBodyPart& actual) {
  ExpectSameFields(expected, actual);
  EXPECT_EQ(Content(expected), Content(actual));
  ASSERT_EQ(expected.GetParts().size(), actual.GetParts().size());
  auto e = expected.GetParts().begin();
  for (const auto& part : actual.GetParts()) ExpectSameTree(**e++, *part);
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

}  // namespace

TEST(MimeWritingTest, ABuiltMessageLoadsBackWithTheSameFieldsAndParts) {
  MimeMessage message;
  message.SetField("From", "Alice <alice@example.org>");
  message.SetField("To", "bob@example.org, carol@example.org");
  message.SetField("Subject", "Quarterly report");
  message.SetDate(2024, 3, 5, 14, 7, 9);
  message.SetBoundary();

  MimeBodyPart* pdf = message.CreatePart("application");
  pdf->SetName("report.pdf");
  pdf->SetField("Content-Transfer-Encoding", "base64");
  std::string bytes;
  // 7 and 256 have no common factor, so 1024 steps give each byte value four times, NUL, CR and LF
  // included. For example, i = 37 gives 259, which is stored as 3.
  for (int i = 0; i < 1024; ++i) bytes += static_cast<char>(i * 7);
  pdf->SetText(bytes.data(), static_cast<int32_t>(bytes.size()));

  // Inserted in front of the attachment.
  MimeBodyPart* alternative = message.CreatePart("multipart");
  message.ErasePart(alternative);
  MimeBodyPart* text = message.CreatePart("text");
  message.ErasePart(pdf);
  // The second argument is the child to insert after. pdf goes behind text, then alternative goes
  // directly behind text too, which leaves the order text, alternative, pdf.
  pdf = message.CreatePart("application", text);
  pdf->SetName("report.pdf");
  pdf->SetField("Content-Transfer-Encoding", "base64");
  pdf->SetText(bytes.data(), static_cast<int32_t>(bytes.size()));
  alternative = message.CreatePart("multipart", text);
  alternative->SetContentType("multipart/alternative");
  alternative->SetBoundary();

  text->SetCharset("utf-8");
  text->SetField("Content-Transfer-Encoding", "quoted-printable");
  // The literal is split after \x9F because the e that follows is a hex digit and would be read as
  // part of the escape. The text holds hard cases for quoted-printable: spaces at a line end, an
  // equals sign, a line over the 76 character limit and a line with a single dot.
  const std::string body = "Gr\xC3\xBC\xC3\x9F" "e, the figures = good.  \r\n" +
                           std::string(150, '-') + "\r\n.\r\nEnd \r\n";
  text->SetText(body.c_str());
  MimeBodyPart* plain = alternative->CreatePart("text");
  plain->SetContentType("text/plain");
  plain->SetText("plain version");
  MimeBodyPart* html = alternative->CreatePart("text");
  html->SetContentType("text/html");
  html->SetText("<p>html version</p>\r\n");

  const std::string stored = StoreText(message);
  MimeMessage loaded;
  ASSERT_EQ(static_cast<int32_t>(stored.size()),
            loaded.Load(stored.data(), static_cast<int32_t>(stored.size())));
  ExpectSameTree(message, loaded);
  std::vector<MimeBodyPart*> leaves;
  ASSERT_EQ(4, loaded.GetLeafParts(leaves));
  EXPECT_EQ(body, Content(*leaves[0]));
  EXPECT_EQ("plain version", Content(*leaves[1]));
  EXPECT_EQ("<p>html version</p>\r\n", Content(*leaves[2]));
  EXPECT_EQ(bytes, Content(*leaves[3]));
  // CreatePart was given only "application"; the pdf subtype came from the extension passed to
  // SetName. The lookup also shows that field names match without regard to case.
  EXPECT_STREQ("application/pdf; name=\"report.pdf\"", leaves[3]->GetFieldValue("content-type"));
  // Writing what was read gives the same text again.
  EXPECT_EQ(stored, StoreText(loaded));

  const std::string date = loaded.GetFieldValue("Date");
  // The text up to the space after the time has 25 characters; a sign and four digits make 30. The
  // offset depends on the machine's time zone, so only its form is checked.
  ASSERT_EQ(30u, date.size()) << date;
  EXPECT_EQ("Tue, 5 Mar 2024 14:07:09 ", date.substr(0, 25));
  EXPECT_TRUE(date[25] == '+' || date[25] == '-') << date;
  EXPECT_EQ(std::string::npos, date.find_first_not_of("0123456789", 26)) << date;
}

TEST(MimeWritingTest, WritingStopsAtAFieldThatDoesNotFit) {
  MimeHeader header;
  header.SetField("A", "1");
  header.SetField("B", "22");
  char buffer[32];
  EXPECT_EQ(15, header.GetLength());
  // The fields take 6 and 7 bytes, so 12 bytes hold only the first: a field is written whole or
  // not at all. The empty line adds 2, which gives the 15 of GetLength.
  EXPECT_EQ(6, header.Store(buffer, 12));
  EXPECT_EQ("A: 1\r\n", std::string(buffer, 6));
  EXPECT_EQ(13, header.Store(buffer, 14));  // the empty line does not fit
  EXPECT_EQ(15, header.Store(buffer, 15));
  EXPECT_EQ("A: 1\r\nB: 22\r\n\r\n", std::string(buffer, 15));

  MimeBodyPart part;
  part.SetText("content");
  part.CreatePart("text")->SetText("child");
  EXPECT_EQ(-1, part.Store(buffer, sizeof(buffer)));  // children but no boundary
  part.SetBoundary("bb");
  const std::string full = StoreText(part);
  std::vector<char> small(full.size() - 1);
  const int32_t written = part.Store(small.data(), static_cast<int32_t>(small.size()));
  EXPECT_LT(written, static_cast<int32_t>(full.size()));
  EXPECT_EQ(full.substr(0, static_cast<size_t>(written)), std::string(small.data(), static_cast<size_t>(written)));
}

TEST(MimeWritingTest, NewBoundariesCountOneToNine) {
  // The counter lives outside the header, since each round makes a new one, and earlier calls may
  // have moved it. Its first value is therefore only checked for range, and 12 rounds are enough
  // to pass the step from 9 back to 1.
  int previous = -1;
  for (int i = 0; i < 12; ++i) {
    MimeHeader header;
    header.SetContentType("text/plain");
    header.SetBoundary();
    EXPECT_EQ(kMediaMultipart, header.GetMediaType());
    EXPECT_EQ("mixed", header.GetSubType());
    const std::string boundary = header.GetBoundary();
    int counter = 0;
    unsigned first = 0;
    unsigned second = 0;
    char tail = 0;
    // The fixed text has 18 characters, and 3 + 1 + 6 + 1 + 6 more give the 35 checked below. The
    // last conversion must find nothing: a result of 4 would mean characters after the second
    // number.
    ASSERT_EQ(3, std::sscanf(boundary.c_str(), "__=_Part_Boundary_%3d_%6u.%6u%c", &counter, &first,
                             &second, &tail))
        << boundary;
    EXPECT_EQ(35u, boundary.size()) << boundary;
    EXPECT_GE(counter, 1);
    EXPECT_LE(counter, 9);
    if (previous > 0) {
      EXPECT_EQ(previous % 9 + 1, counter);
    }
    previous = counter;
  }
  MimeHeader given;
  given.SetContentType("multipart/related; type=\"text/html\"");
  given.SetBoundary("a.b=c");
  EXPECT_STREQ("multipart/related; type=\"text/html\"; boundary=\"a.b=c\"", given.GetContentType());
  EXPECT_EQ("a.b=c", given.GetBoundary());
}

TEST(MimeWritingTest, ContentTypeHelpers) {
  MimeHeader header;
  header.SetCharset("utf-8");
  EXPECT_STREQ("text/plain; charset=\"utf-8\"", header.GetContentType());
  header.SetField("X-First", "1");
  header.SetField("content-type", "text/html");  // replaces in place, with the new name
  EXPECT_EQ("content-type", header.GetFields().front().GetName());
  EXPECT_EQ(2u, header.GetFields().size());

  MimeHeader named;
  // The type follows from the extension, whatever its letter case. Naming again derives it anew:
  // notes has no extension, so image/tiff gives way to application/octet-stream.
  named.SetName("Scan.TIFF");
  EXPECT_STREQ("image/tiff; name=\"Scan.TIFF\"", named.GetContentType());
  named.SetName("notes");
  EXPECT_STREQ("application/octet-stream; name=\"notes\"", named.GetContentType());
}

TEST(MimeWritingTest, HeaderValuesWithACharsetBecomeEncodedWords) {
  MimeHeader header;
  header.SetField("Subject", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln", "utf-8");
  header.SetField("From", "J\xC3\xB6rg M\xC3\xBCller <j@example.org>, x@example.org", "utf-8");
  header.SetField("X-Plain", "only ascii", "utf-8");
  const std::string stored = StoreText(header);
  // Without the cast, a byte above 127 in a signed char would be negative and pass the check.
  for (char c : stored) EXPECT_LT(static_cast<unsigned char>(c), 128u);
  EXPECT_NE(std::string::npos, stored.find("Subject: =?utf-8?"));
  EXPECT_NE(std::string::npos, stored.find(" <j@example.org>, x@example.org\r\n"));
  EXPECT_NE(std::string::npos, stored.find("X-Plain: only ascii\r\n"));

  MimeHeader loaded;
  ASSERT_EQ(static_cast<int32_t>(stored.size()),
            loaded.Load(stored.data(), static_cast<int32_t>(stored.size())));
  ExpectSameFields(header, loaded);
  EXPECT_EQ("utf-8", loaded.FindField("Subject")->GetCharset());
  EXPECT_EQ("utf-8", loaded.FindField("From")->GetCharset());

  // Without a charset the value goes out as it is.
  MimeHeader raw;
  raw.SetField("Subject", "K\xC3\xB6ln");
  EXPECT_EQ("Subject: K\xC3\xB6ln\r\n\r\n", StoreText(raw));
}

TEST(MimeWritingTest, AutomaticFoldingFoldsEncodedValues) {
  SetAutoFolding(true);
  std::string subject;
  // Each round adds 8 bytes, so the value has 96 and cannot fit in one encoded word, which RFC
  // 2047 limits to 75 characters.
  for (int i = 0; i < 12; ++i) subject += "W\xC3\xB6rter ";
  MimeHeader header;
  header.SetField("Subject", subject, "utf-8");
  const std::string stored = StoreText(header);
  MimeHeader loaded;
  const int32_t result = loaded.Load(stored.data(), static_cast<int32_t>(stored.size()));
  // The setting outlives this test and a failed ASSERT leaves the function early, so it is reset
  // before the first ASSERT below.
  SetAutoFolding(false);
  EXPECT_NE(std::string::npos, stored.find("?=\r\n\t=?utf-8?"));
  for (size_t start = stored.find("\r\n\t"); start != std::string::npos;
       start = stored.find("\r\n\t", start + 2)) {
    // Searching from start + 2 skips the line break that opens the fold. end - start - 2 then
    // counts the continuation line with its tab but without its own line end.
    const size_t end = stored.find("\r\n", start + 2);
    EXPECT_LE(end - start - 2, 76u);
  }
  ASSERT_EQ(static_cast<int32_t>(stored.size()), result);
  // White space between adjacent encoded words is dropped in decoding, so the folds leave no trace
  // in the value.
  EXPECT_EQ(subject, loaded.FindField("Subject")->GetValue());
}

TEST(MimeWritingTest, AttachedMessageTravelsInsideAnotherMessage) {
  MimeMessage inner;
  inner.SetField("Subject", "inner");
  inner.SetContentType("text/plain");
  inner.SetText("inner body");

  MimeMessage outer;
  outer.SetBoundary();
  outer.CreatePart("text")->SetText("see the attached message");
  MimeBodyPart* attached = outer.CreatePart("message");
  ASSERT_TRUE(attached->AttachMessage(inner));
  EXPECT_STREQ("message/rfc822", attached->GetContentType());

  const std::string stored = StoreText(outer);
  MimeMessage loaded;
  ASSERT_GT(loaded.Load(stored.data(), static_cast<int32_t>(stored.size())), 0);
  std::vector<MimeBodyPart*> leaves;
  // The attached message counts as one leaf; its fields and body can be read only after
  // GetAttachedMessage loads them into a message of their own.
  ASSERT_EQ(2, loaded.GetLeafParts(leaves));
  MimeMessage unpacked;
  EXPECT_GT(leaves[1]->GetAttachedMessage(unpacked), 0);
  EXPECT_STREQ("inner", unpacked.GetSubject());
  EXPECT_EQ("inner body", Content(unpacked));

  MimeBodyPart partial;
  partial.SetContentType("Message/Partial; id=1");
  ASSERT_TRUE(partial.AttachMessage(inner));
  EXPECT_STREQ("Message/Partial; id=1", partial.GetContentType());
}

TEST(MimeWritingTest, ContentFromAndToFiles) {
  const std::string source = TempPath("mime_source_report.pdf");
  const std::string target = TempPath("mime_target.bin");
  const std::string untouched = TempPath("mime_untouched.bin");
  std::remove(target.c_str());
  std::remove(untouched.c_str());
  std::string bytes;
  // 251 is prime, so the pattern is shifted in each power-of-two block, and a repeated or swapped
  // block would show.
  for (int i = 0; i < 1300; ++i) bytes += static_cast<char>(i % 251);  // more than two blocks
  {
    std::ofstream file(source, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // With backslashes in the path, the name check below shows that the folders are cut off at them.
  ASSERT_NE(std::string::npos, source.find('\\')) << source;

  MimeBodyPart part;
  ASSERT_TRUE(part.ReadFromFile(source.c_str()));
  EXPECT_EQ(bytes, Content(part));
  EXPECT_EQ("mime_source_report.pdf", part.GetName());
  EXPECT_EQ(kMediaApplication, part.GetMediaType());
  ASSERT_TRUE(part.WriteToFile(target.c_str()));
  std::ifstream written(target, std::ios::binary);
  EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(written), {}));
  written.close();

  char buffer[10];
  EXPECT_EQ(10, part.GetContent(buffer, sizeof(buffer)));
  EXPECT_EQ(bytes.substr(0, 10), std::string(buffer, 10));

  MimeBodyPart empty;
  EXPECT_TRUE(empty.WriteToFile(untouched.c_str()));
  EXPECT_FALSE(std::filesystem::exists(untouched));
  EXPECT_FALSE(empty.ReadFromFile(TempPath("mime_no_such_file.bin").c_str()));

  std::remove(source.c_str());
  std::remove(target.c_str());
}

TEST(MimeWritingTest, SetTextAndPartList) {
  MimeBodyPart part;
  EXPECT_EQ(-1, part.SetText(nullptr, 3));
  EXPECT_EQ(-1, part.SetText("x", -1));
  EXPECT_EQ(5, part.SetText("hello world", 5));
  EXPECT_EQ("hello", Content(part));
  EXPECT_EQ(0, part.SetText(""));
  std::string kept = "kept";
  // With no content GetText returns 0 and does not touch the string, so a caller that reuses one
  // keeps its old text.
  EXPECT_EQ(0, part.GetText(kept));
  EXPECT_EQ("kept", kept);

  MimeBodyPart* a = part.CreatePart("text");
  MimeBodyPart* c = part.CreatePart("text");
  // b lands directly behind a, although c was created before it.
  MimeBodyPart* b = part.CreatePart("text", a);
  MimeBodyPart stranger;
  MimeBodyPart* d = part.CreatePart("text", &stranger);  // not a child: at the end
  std::vector<MimeBodyPart*> order;
  for (const auto& child : part.GetParts()) order.push_back(child.get());
  EXPECT_EQ((std::vector<MimeBodyPart*>{a, b, c, d}), order);
  part.ErasePart(b);
  EXPECT_EQ(3u, part.GetParts().size());
  part.DeleteAllParts();
  EXPECT_TRUE(part.GetParts().empty());
}

}  // namespace mail

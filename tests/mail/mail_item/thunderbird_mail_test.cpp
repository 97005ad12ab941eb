/*
 * Fills mails from a raw header block and body, then checks what is derived from them: the chosen
 * text part, its HTML mark, the Message-ID, the widened sender and subject, and the links. The
 * body table runs through ExtractBody and through Fill on separate mails, and both have to choose
 * the same part. That choice steers the rest, since links are collected from the chosen text alone
 * and read as HTML or as plain text according to the mark. The last test compares run times to
 * catch a header lookup repeated for each part.
 */
#include "mail/mail_item/thunderbird_mail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "foundation/base/counted_ptr.h"
#include "foundation/base/platform.h"
#include "mail/mail_item/header_value.h"

namespace mail {

namespace {

using MailPtr = base::CountedPtr<ThunderbirdMail>;

MailPtr NewMail() { return MailPtr::Adopt(new ThunderbirdMail()); }

std::string Str(const base::RefStringA& s) { return std::string(s.GetString(), s.GetLength()); }

// Builds the expected text with the thread's own ANSI code page, so the tests do not depend on one
// regional setting. The first call returns the number of characters needed and the second fills
// them in. The byte length is explicit, so no closing zero is counted.
std::wstring AnsiWide(const std::string& bytes) {
  const int n = MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], n);
  return wide;
}

// The boundary is quoted here and bare in the table rows below, so both spellings get read. The
// block ends without a blank line.
const char kAlternative[] =
    "From: a@example.com\r\n"
    "Content-Type: multipart/alternative; boundary=\"alt\"";
// The preamble must not reach the text. The line break before a boundary belongs to the boundary,
// which is why the expected HTML text ends at "</p>".
const char kAlternativeBody[] =
    "preamble\r\n"
    "--alt\r\n"
    "Content-Type: text/plain; charset=us-ascii\r\n"
    "\r\n"
    "plain version\r\n"
    "--alt\r\n"
    "Content-Type: text/html; charset=us-ascii\r\n"
    "\r\n"
    "<p>html version</p>\r\n"
    "--alt--\r\n";

// `text` is compared in rows with `found` set, while `html` is checked after ExtractBody in the
// other rows too.
struct BodyCase {
  const char* what;
  const char* headers;
  const char* body;
  bool found;
  bool html;
  const char* text;
};

// Together the rows fix the choice: the first HTML part wins, even an empty one. Without HTML, the
// last plain part with content wins, and a part without a Content-Type counts as plain. If the
// text parts are all empty, the result is an empty text and still a success; with no text part at
// all it is a failure. A single-part body keeps its closing line break, as in "Hello\r\n", whereas
// a part inside a multipart loses it.
const BodyCase kBodies[] = {
    {"single part without Content-Type", "From: a@example.com\r\nSubject: s", "Hello\r\n", true,
     false, "Hello\r\n"},
    {"single part text/plain", "Content-Type: text/plain", "plain", true, false, "plain"},
    {"single part text/html with a charset", "Content-Type: text/html; charset=us-ascii",
     "<p>x</p>", true, true, "<p>x</p>"},
    {"field name in another case", "Content-type: text/html; charset=iso-8859-1", "<p>x</p>",
     true, true, "<p>x</p>"},
    {"media type in capitals", "Content-Type: TEXT/HTML", "<p>x</p>", true, true, "<p>x</p>"},
    {"HTML part chosen over the plain one", kAlternative, kAlternativeBody, true, true,
     "<p>html version</p>"},
    {"first HTML part wins",
     "Content-Type: multipart/alternative; boundary=b",
     "--b\r\nContent-Type: text/html\r\n\r\n<p>first</p>\r\n"
     "--b\r\nContent-Type: text/plain\r\n\r\nlater plain\r\n"
     "--b\r\nContent-Type: text/html\r\n\r\n<p>second</p>\r\n--b--\r\n",
     true, true, "<p>first</p>"},
    {"HTML part named in another case",
     "Content-Type: multipart/alternative; boundary=b",
     "--b\r\nContent-type: Text/HTML; charset=us-ascii\r\n\r\n<p>html</p>\r\n"
     "--b\r\nContent-Type: text/plain\r\n\r\nplain\r\n--b--\r\n",
     true, true, "<p>html</p>"},
    {"last plain part wins",
     "Content-Type: multipart/mixed; boundary=b",
     "--b\r\n\r\nfirst\r\n--b\r\nContent-Type: text/plain\r\n\r\nsecond\r\n--b--\r\n", true, false,
     "second"},
    {"plain text beside an attachment",
     "Content-Type: multipart/mixed; boundary=b",
     "--b\r\nContent-Type: text/plain\r\n\r\nsee attachment\r\n"
     "--b\r\nContent-Type: application/pdf; name=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n"
     "\r\nJVBERi0xLjQK\r\n--b--\r\n",
     true, false, "see attachment"},
    {"an empty trailing part leaves the last part with content",
     "Content-Type: multipart/mixed; boundary=b",
     "--b\r\nContent-Type: text/plain\r\n\r\nearlier text\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
     "\r\n--b--\r\n",
     true, false, "earlier text"},
    {"blanks and line breaks alone are no content",
     "Content-Type: multipart/mixed; boundary=b",
     "--b\r\n\r\nfirst\r\n--b\r\nContent-Type: text/plain\r\n\r\n \t\x0b\x0c\r\n\r\n--b--\r\n", true,
     false, "first"},
    {"content before a zero byte only counts",
     "Content-Type: multipart/mixed; boundary=b",
     "--b\r\n\r\nfirst\r\n--b\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n"
     "\r\nIABC\r\n--b--\r\n",
     true, false, "first"},
    {"text leaves all empty give an empty text",
     "Content-Type: multipart/mixed; boundary=b",
     "--b\r\n\r\n \r\n--b\r\nContent-Type: text/plain\r\n\r\n\r\n--b--\r\n", true, false, ""},
    {"an empty first HTML part still wins",
     "Content-Type: multipart/alternative; boundary=b",
     "--b\r\nContent-Type: text/plain\r\n\r\nplain\r\n--b\r\nContent-Type: text/html\r\n\r\n"
     "\r\n--b--\r\n",
     true, true, ""},
    {"nested multipart",
     "Content-Type: multipart/mixed; boundary=outer",
     "--outer\r\nContent-Type: multipart/alternative; boundary=inner\r\n\r\n"
     "--inner\r\nContent-Type: text/plain\r\n\r\ninner plain\r\n"
     "--inner\r\nContent-Type: text/html\r\n\r\n<b>inner html</b>\r\n--inner--\r\n"
     "--outer\r\nContent-Type: image/png\r\n\r\nPNG\r\n--outer--\r\n",
     true, true, "<b>inner html</b>"},
    {"quoted-printable HTML is decoded",
     "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable",
     "<a href=3D\"http://www.example.com/\">x</a>", true, true,
     "<a href=\"http://www.example.com/\">x</a>"},
    {"base64 text ends at its first zero byte",
     "Content-Type: text/plain\r\nContent-Transfer-Encoding: base64", "QQBC\r\n", true, false,
     "A"},
    {"no text part", "Content-Type: multipart/mixed; boundary=b",
     "--b\r\nContent-Type: application/pdf\r\n\r\n%PDF\r\n--b--\r\n", false, false, ""},
    // Line feeds alone hide the fields from the MIME reader; the header block's own type,
    // read by the header rule, still tells HTML.
    {"line feeds alone with an HTML type", "From: a@example.com\nContent-type: text/html; charset=x",
     "<p>lf</p>", true, true, "<p>lf</p>"},
};

TEST(ThunderbirdMailTest, ChoosesTheBodyText) {
  for (const BodyCase& c : kBodies) {
    SCOPED_TRACE(c.what);
    // ExtractBody also records on the mail whether the text is HTML, so a new mail per row keeps
    // an earlier row's mark from hiding a missing one.
    MailPtr mail = NewMail();
    base::RefStringA text("stale", -1);
    EXPECT_EQ(c.found, mail->ExtractBody(c.headers, c.body, &text));
    EXPECT_EQ(c.html, mail->IsHtml());
    if (c.found) {
      EXPECT_EQ(c.text, Str(text));
    }

    // Same input through Fill on another mail, so nothing that ExtractBody left behind can help
    // it.
    MailPtr filled = NewMail();
    ASSERT_EQ(c.found, filled->Fill(c.headers, c.body, nullptr, nullptr, 7));
    if (!c.found) continue;
    EXPECT_EQ(c.html, filled->IsHtml());
    EXPECT_STREQ(c.text, filled->GetBodyText());
    // The stored text is the header block, a blank line and the chosen part, not the raw body. For
    // "Content-Type: text/plain" with "plain" that is 24 + 4 + 5 = 33 bytes. The header length
    // stays 24, without the blank line.
    const std::string expected = std::string(c.headers) + "\r\n\r\n" + c.text;
    EXPECT_EQ(expected, std::string(filled->GetText(), filled->GetTextLength()));
    EXPECT_EQ(std::string(c.headers).size(), filled->GetHeaderLength());
    EXPECT_EQ(7, filled->GetMailKey());
  }
}

TEST(ThunderbirdMailTest, FailedFillKeepsNothing) {
  struct {
    const char* what;
    const char* headers;
    const char* body;
  } const cases[] = {
      {"empty body", "Subject: s\r\nMessage-ID: <x@example.com>", ""},
      {"no body", "Subject: s", nullptr},
      {"empty headers", "", "text"},
      {"no headers", nullptr, "text"},
      {"no text part", "Content-Type: image/gif", "GIF89a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MailPtr mail = NewMail();
    // Sender, subject and key are valid here and the first row even has a Message-ID. The null and
    // zero results below thus show that a failing fill stores none of its arguments, also when it
    // fails late for want of a text part.
    EXPECT_FALSE(mail->Fill(c.headers, c.body, "sender", "subject", 3));
    EXPECT_EQ(nullptr, mail->GetText());
    EXPECT_EQ(nullptr, mail->GetBodyText());
    EXPECT_EQ(nullptr, mail->GetMessageId());
    EXPECT_EQ(nullptr, mail->GetSender());
    EXPECT_EQ(nullptr, mail->GetSubject());
    EXPECT_FALSE(mail->IsHtml());
    EXPECT_EQ(0, mail->GetMailKey());
    EXPECT_EQ(0u, mail->GetHeaderLength());
  }
}

TEST(ThunderbirdMailTest, MessageIdFromTheFieldOrTheHeaderDigest) {
  struct {
    const char* what;
    const char* headers;
    const char* id;  // null: the digest of the header block
  } const cases[] = {
      {"present", "Subject: s\r\nMessage-ID: <m1@example.com>\r\nTo: b", "<m1@example.com>"},
      {"without a blank", "Message-ID:<m2@example.com>", "<m2@example.com>"},
      {"behind a longer field name",
       "X-Original-Message-ID: <old@example.net>\r\nMessage-Id: <m3@example.com>", "<m3@example.com>"},
      {"absent", "Subject: hello", "<960ea71df2516218c28bd813a5b3343b>"},
      {"only a longer field name", "X-Original-Message-ID: <old@example.net>", nullptr},
      {"empty", "Subject: s\r\nMessage-ID:", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MailPtr mail = NewMail();
    ASSERT_TRUE(mail->Fill(c.headers, "body", nullptr, nullptr, 0));
    ASSERT_NE(nullptr, mail->GetMessageId());
    const std::string id = mail->GetMessageId();
    // The component derives a selected mail's Message-ID from the same header block.
    EXPECT_EQ(Str(DeriveMessageId(c.headers, std::string(c.headers).size())), id);
    // Without a literal to compare, the shape is checked: 32 lower-case hex digits between angle
    // brackets.
    if (c.id) {
      EXPECT_EQ(c.id, id);
    } else {
      ASSERT_EQ(34u, id.size());
      EXPECT_EQ('<', id.front());
      EXPECT_EQ('>', id.back());
      EXPECT_EQ(std::string::npos, id.substr(1, 32).find_first_not_of("0123456789abcdef"));
    }
  }
  // The first two mails differ in the body alone and must share an id; the third differs in one
  // header byte and must not.
  MailPtr one = NewMail();
  MailPtr same = NewMail();
  MailPtr other = NewMail();
  ASSERT_TRUE(one->Fill("Subject: a\r\nTo: b", "x", nullptr, nullptr, 0));
  ASSERT_TRUE(same->Fill("Subject: a\r\nTo: b", "different body", nullptr, nullptr, 0));
  ASSERT_TRUE(other->Fill("Subject: a\r\nTo: c", "x", nullptr, nullptr, 0));
  EXPECT_STREQ(one->GetMessageId(), same->GetMessageId());
  EXPECT_STRNE(one->GetMessageId(), other->GetMessageId());
}

TEST(ThunderbirdMailTest, SenderSubjectAndBodyAreWidenedWithTheAnsiCodePage) {
  // The mail declares UTF-8; the component reads its bytes in the ANSI code page regardless.
  const char headers[] = "Content-Type: text/html; charset=utf-8";
  const std::string sender = "M\xFCller <m@example.com>";
  // The literal is split because "e" is a hex digit and would otherwise be read as part of the
  // escape before it.
  const std::string subject = "Gr\xFC\xDF" "e \xC3\xA9";
  // Mixes a UTF-8 pair (C3 A9) with lone E9 bytes that are not valid UTF-8. Decoding by the
  // declared charset would therefore give another text than AnsiWide, unless the thread's code
  // page is itself UTF-8.
  const std::string linkText = "caf\xC3\xA9 \xE9t\xE9";
  const std::string body = "<a href=\"http://www.example.com/\">" + linkText + "</a>";
  MailPtr mail = NewMail();
  ASSERT_TRUE(mail->Fill(headers, body.c_str(), sender.c_str(), subject.c_str(), 0));
  ASSERT_NE(nullptr, mail->GetSender());
  ASSERT_NE(nullptr, mail->GetSubject());
  EXPECT_EQ(AnsiWide(sender), mail->GetSender());
  EXPECT_EQ(AnsiWide(subject), mail->GetSubject());
  // The link's text comes out of the body, so it shows how the body was widened.
  LinkDomain* domain = mail->GetLinks()->FirstDomain();
  ASSERT_NE(nullptr, domain);
  const LinkEntry* entry = nullptr;
  ASSERT_TRUE(domain->FirstLink(&entry));
  EXPECT_EQ(AnsiWide(linkText), entry->GetText());

  // Null stays null and an empty string stays an empty string, so a caller can tell a missing
  // sender or subject from a blank one.
  MailPtr without = NewMail();
  ASSERT_TRUE(without->Fill("Subject: s", "b", nullptr, nullptr, 0));
  EXPECT_EQ(nullptr, without->GetSender());
  EXPECT_EQ(nullptr, without->GetSubject());
  MailPtr empty = NewMail();
  ASSERT_TRUE(empty->Fill("Subject: s", "b", "", "", 0));
  EXPECT_STREQ(L"", empty->GetSender());
  EXPECT_STREQ(L"", empty->GetSubject());
}

struct LinkSeen {
  std::wstring domain;
  std::wstring target;
  std::wstring text;
  uint32_t flags;
  bool marked;
  int count;
};

// Copies the links out domain by domain, so links of one domain stand together whatever their
// order in the mail. NextDomain takes no argument: the position is kept in the collection, and a
// second walk started inside the loop would disturb this one. A link without text is recorded with
// an empty one.
std::vector<LinkSeen> Links(ThunderbirdMail* mail) {
  std::vector<LinkSeen> seen;
  LinkCollection* links = mail->GetLinks();
  for (LinkDomain* d = links->FirstDomain(); d; d = links->NextDomain()) {
    const LinkEntry* e = nullptr;
    for (bool more = d->FirstLink(&e); more && e; more = d->NextLink(&e))
      seen.push_back({d->GetDomain(), e->GetTarget(), e->GetText() ? e->GetText() : L"",
                      e->GetFlags(), e->IsMarked(), e->GetCount()});
  }
  return seen;
}

TEST(ThunderbirdMailTest, PlainTextUrlsBecomeLinks) {
  MailPtr mail = NewMail();
  ASSERT_TRUE(mail->Fill("Subject: news",
                         "Read http://www.example.com/news and www.example.org/events.\r\n"
                         "Again: http://www.example.com/news\r\n"
                         "Not a link: <a href=\"http://hidden.example.net/\">x</a>",
                         nullptr, nullptr, 0));
  EXPECT_FALSE(mail->IsHtml());
  // Four URLs give three entries, because the repeated one raises its entry's count to 2. The full
  // stop that ends the sentence is not part of the second target. In the third, the tag is
  // ordinary text, but the URL inside it is still found, up to the quote.
  const std::vector<LinkSeen> links = Links(mail.get());
  ASSERT_EQ(3u, links.size());
  EXPECT_EQ(L"http://www.example.com/news", links[0].target);
  EXPECT_EQ(links[0].target, links[0].text);
  EXPECT_EQ(1u, links[0].flags);
  EXPECT_EQ(2, links[0].count);
  EXPECT_EQ(L"www.example.org/events", links[1].target);
  EXPECT_EQ(L"http://hidden.example.net/", links[2].target);
  // The repeated URL adds nothing here: entries are counted, not occurrences.
  EXPECT_EQ(3, mail->GetLinks()->GetLinkCount());
  EXPECT_EQ(3, mail->GetLinks()->GetDomainCount());
  EXPECT_EQ(0, mail->GetLinks()->GetMarkedCount());
}

TEST(ThunderbirdMailTest, HtmlLinksAreCollectedAndMarkedByTheFill) {
  MailPtr mail = NewMail();
  ASSERT_TRUE(mail->Fill(kAlternative,
                         "--alt\r\nContent-Type: text/plain\r\n\r\nhttp://plain.example.net/\r\n"
                         "--alt\r\nContent-Type: text/html\r\n\r\n"
                         "<a href=\"http://198.51.100.23/login\">sign in</a>\r\n"
                         "<a href=\"http://www.example.com/\">www.example.net</a>\r\n"
                         "<a href=\"https://www.example.com/help\">help</a>\r\n"
                         "<a href=\"mailto:help@example.com\">mail us</a>\r\n"
                         "--alt--\r\n",
                         nullptr, nullptr, 0));
  EXPECT_TRUE(mail->IsHtml());
  const std::vector<LinkSeen> links = Links(mail.get());
  ASSERT_EQ(3u, links.size());  // the plain part and the mail address give no link
  EXPECT_EQ(L"198.51.100.23", links[0].domain);
  // The two marked links share 0x80 and 0x1 and differ in one bit, 0x10 here and 0x20 on the next
  // one.
  EXPECT_EQ(0x80u | 0x1u | 0x10u, links[0].flags);
  EXPECT_TRUE(links[0].marked);
  EXPECT_EQ(L"example.com", links[1].domain);
  EXPECT_EQ(0x80u | 0x1u | 0x20u, links[1].flags);  // its text names another domain
  EXPECT_TRUE(links[1].marked);
  // Shares its domain with a marked link and is still unmarked: the mark belongs to the link, not
  // to the domain.
  EXPECT_EQ(L"https://www.example.com/help", links[2].target);
  EXPECT_FALSE(links[2].marked);
  // The fill ran the marker: the marks are there without another call.
  EXPECT_EQ(2, mail->GetLinks()->GetMarkedCount());
}

TEST(ThunderbirdMailTest, EmptyTrailingPartCannotHideTheLinks) {
  MailPtr mail = NewMail();
  // The last plain part would normally win. If the empty one did, the text would be empty and the
  // URL in the earlier part would never be collected.
  ASSERT_TRUE(mail->Fill("Content-Type: multipart/mixed; boundary=b",
                         "--b\r\nContent-Type: text/plain\r\n\r\nhttp://earlier.example.net/\r\n"
                         "--b\r\nContent-Type: text/plain\r\n\r\n\r\n--b--\r\n",
                         nullptr, nullptr, 0));
  EXPECT_STREQ("http://earlier.example.net/", mail->GetBodyText());
  EXPECT_EQ(1, mail->GetLinks()->GetLinkCount());
}

// Returns the shortest of three runs, since other work on the machine can only lengthen a run.
// Mail and output are created before the clock starts, and a new mail per round keeps a stored
// result from shortening the later ones.
double SecondsFor(const std::string& headers, const std::string& body) {
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    MailPtr mail = NewMail();
    base::RefStringA text;
    const auto start = std::chrono::steady_clock::now();
    mail->ExtractBody(headers.c_str(), body.c_str(), &text);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// The header block's own "Content-Type" is looked up once per mail: a large header block and
// many parts together cost about what each of them costs alone, not their product.
TEST(ThunderbirdMailTest, HeaderBlockTypeIsReadOncePerMail) {
  // 40000 lines of 8 bytes make 320000 bytes, and the type field comes last so that a lookup has
  // to pass all of them. Repeating it for each of the 3000 parts would scan about 960 million
  // bytes instead of 320000.
  std::string bigHeaders;
  for (int i = 0; i < 40000; ++i) bigHeaders += "X-F: v\r\n";
  const std::string type = "Content-Type: multipart/mixed; boundary=b";
  bigHeaders += type;
  std::string manyParts;
  for (int i = 0; i < 3000; ++i) manyParts += "--b\r\nContent-Type: text/plain\r\n\r\nx\r\n";
  manyParts += "--b--\r\n";
  // The small counterpart, so that the big header block can be timed with hardly any work on
  // parts.
  const std::string onePart = "--b\r\nContent-Type: text/plain\r\n\r\nx\r\n--b--\r\n";

  const double both = SecondsFor(bigHeaders, manyParts);
  const double bigAlone = SecondsFor(bigHeaders, onePart);
  const double manyAlone = SecondsFor(type, manyParts);
  // The bound is relative, so it holds on slow and fast machines alike; the fixed 0.05 s absorbs
  // timer noise on short runs. With 2 ms and 3 ms alone, the limit is 3 * 5 + 50 = 65 ms.
  EXPECT_LT(both, 3 * (bigAlone + manyAlone) + 0.05)
      << "both " << both << " s, big header " << bigAlone << " s, many parts " << manyAlone << " s";
}

}  // namespace

}  // namespace mail

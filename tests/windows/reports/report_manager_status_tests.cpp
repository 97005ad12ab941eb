// The status report as the report manager fills it: ratings, headline, rows of domains and
// links, the special rows, cached domain records, and the user's buttons by real clicks.
#include <string>

#include "resources/image_ids.h"
#include "tests/support/report_library/log_format.h"
#include "tests/support/ui_testing/input.h"
#include "tests/support/ui_testing/pump.h"
#include "tests/windows/reports/report_manager_fixture.h"

namespace windows {
namespace report_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

std::string ImageArgument(const base::ResourceModule& resources, uint16_t id) {
  const void* data = nullptr;
  uint32_t size = 0;
  resources.FindResourceData(MAKEINTRESOURCEW(id), L"IMAGE", &data, &size);
  return quorvane_stand_in::PngArgument(data, size);
}

// Shows one mail for each rating and compares every rating call the report received. The category
// is not the rating's own number: rating 1 gives category 3, rating 3 gives category 1, and
// ratings 2 and 4 both give 2. The expected texts are written as the log prints them, with quotes
// and with line breaks as the characters \r\n, which keeps each call on one log line for Calls to
// find.
TEST_F(ReportManagerTest, StatusReportRatingTable) {
  const std::string marked = "http://192.0.2.1/login";  // a dotted address marks the link
  struct Case {
    const char* what;
    mail::MailRating rating;
    bool markedLink;
    const char* category;  // null: not set
    const char* ratingText;
    const char* button;
    uint16_t image;
    const char* headline;
  } cases[] = {
      {"no phishing", 0, false, "0", "\"No Phishing\"", "\"Is Phishing\"", IDB_RATING_NOT_PHISHING,
       "\"This email is not Phishing.\\r\\nYou rated this email manually.\""},
      {"phishing", 1, true, "3", "\"Phishing\"", "\"Is not Phishing\"", IDB_RATING_PHISHING,
       "\"This email is Phishing.\\r\\nDo not follow any links!\""},
      {"possibly, a marked link", 2, true, "2", "\"Possibly Phishing\"", "\"Is Phishing\"",
       IDB_RATING_NOT_PHISHING,
       "\"This email is possibly Phishing.\\r\\n1 links might be dangerous.\""},
      {"manual, nothing marked", 3, false, "1", "\"Manual rating necessary\"", "\"Is Phishing\"",
       IDB_RATING_NOT_PHISHING,
       "\"This email is not rateable.\\r\\nIt does not contain links rated as dangerous. To "
       "be\\r\\nsure:\""},
      {"possibly (4)", 4, false, "2", "\"Possibly Phishing\"", "\"Is Phishing\"",
       IDB_RATING_NOT_PHISHING, nullptr},
      {"not checked: outside the table", 6, false, nullptr, nullptr, nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    // One link is enough for both kinds of case: the dotted address makes the "1 links might be
    // dangerous" headline true, while the ordinary host leaves nothing marked.
    MailRef mail = HtmlMail({{c.markedLink ? marked : "http://www.a.example/", "here"}}, c.rating);
    // The checks below expect exactly one call of each kind, so the lines of the previous case
    // must be gone before this mail is shown.
    control().ClearLog();
    EXPECT_TRUE(manager_->ShowStatusReport(mail.get())) << c.what;
    const std::string report = StatusReport();
    const auto category = Calls(report, "SetCategory");
    // A rating outside the table must leave the category, image and headline untouched, yet the
    // domain rows are still filled and the window is still shown. The remaining checks need
    // expected texts, which this case does not have.
    if (c.category == nullptr) {
      EXPECT_THAT(category, IsEmpty()) << c.what;
      EXPECT_THAT(Calls(report, "SetRatingImage"), IsEmpty()) << c.what;
      EXPECT_THAT(Calls(report, "SetHeadline"), IsEmpty()) << c.what;
      EXPECT_THAT(Calls(report, "AddDomainRow"), Not(IsEmpty())) << c.what << ": rows stay";
      EXPECT_THAT(Content(report), HasSubstr("shown: 1")) << c.what;
      continue;
    }
    EXPECT_THAT(category, ElementsAre(report + " SetCategory " + c.category)) << c.what;
    EXPECT_THAT(Calls(report, "SetRatingText"),
                ElementsAre(report + " SetRatingText " + c.ratingText)) << c.what;
    EXPECT_THAT(Calls(report, "SetRatingButtonText"),
                ElementsAre(report + " SetRatingButtonText " + c.button)) << c.what;
    EXPECT_THAT(Calls(report, "SetRatingImage"),
                ElementsAre(report + " SetRatingImage " + ImageArgument(resources_, c.image)))
        << c.what;
    // A null headline here means that the case does not check it, not that no headline is
    // expected.
    if (c.headline != nullptr) {
      EXPECT_THAT(Calls(report, "SetHeadline"), ElementsAre(report + " SetHeadline " + c.headline))
          << c.what;
    }
    // Exactly one EndUpdate: the whole report is filled within a single update.
    EXPECT_THAT(Calls(report, "EndUpdate"), ElementsAre(report + " EndUpdate")) << c.what;
  }
}

TEST_F(ReportManagerTest, HeadlineCountsMarkedEntriesOnce) {
  MailRef mail = HtmlMail({{"http://192.0.2.1/a", "one"},
                           {"http://192.0.2.2/b", "two"},
                           {"http://192.0.2.1/a", "one"},  // the same link: one entry
                           {"http://192.0.2.3/c", "three"},
                           {"http://www.a.example/", "fine"}},
                          mail::kRatingPossiblyPhishing);
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  const std::string report = StatusReport();
  EXPECT_THAT(Calls(report, "SetHeadline"),
              ElementsAre(report +
                          " SetHeadline \"This email is possibly Phishing.\\r\\n3 links might be "
                          "dangerous.\""));
  EXPECT_THAT(Calls(report, "SetLinkRowCount"), ElementsAre(report + " SetLinkRowCount 4"));
}

TEST_F(ReportManagerTest, MailWithoutLinks) {
  // The null sender goes to Fill beside headers that still say "From: Ann", so the empty text
  // expected below shows that the report uses the sender passed in and does not fall back on the
  // header.
  MailRef mail = HtmlMail({}, mail::kRatingNoPhishing, nullptr, nullptr);
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  const std::string report = StatusReport();
  // The announced count is 2 although no domain row is added: it is not the number of AddDomainRow
  // calls, which is checked separately below.
  EXPECT_THAT(Calls(report, "SetDomainRowCount"), ElementsAre(report + " SetDomainRowCount 2"));
  EXPECT_THAT(Calls(report, "SetLinkRowCount"), ElementsAre(report + " SetLinkRowCount 0"));
  EXPECT_THAT(Calls(report, "AddDomainRow"), IsEmpty());
  EXPECT_THAT(Calls(report, "SetSender"), ElementsAre(report + " SetSender \"\""))
      << "no sender: an empty text";
}

// Links without a registrable domain and in-page links go under their special rows (with
// IMAGE 304); one that is both goes under both, and the announced count says so.
TEST_F(ReportManagerTest, SpecialRowsAndTheirLinks) {
  MailRef mail = HtmlMail({{"http://www.a.example/", "a"},
                           {"#top", "top"},
                           {"http://intranet/start", "intranet"}},
                          mail::kRatingManualCheck);
  // Added directly with its flags, so that this one entry surely counts both as an in-page link
  // and as one without a domain. It has to be in the list before the report is filled.
  ASSERT_TRUE(mail->GetLinks()->AddLink(L"http://intranet/#both", L"both",
                                        mail::kLinkAnchor | mail::kLinkInPage | mail::kLinkNoDomain));
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  const std::string content = Content(StatusReport());
  const std::string noFlag = ImageArgument(resources_, IDB_UNKNOWN_COUNTRY);
  // Four entries but five rows: one under a.example, "#top" and "#both" under the blank name,
  // "start" and "#both" under "invalid Domain".
  EXPECT_THAT(content, HasSubstr("LinkRowCount: 5\n")) << content;
  // The rows in their order, each with its links.
  const size_t a = content.find("{name=\"a.example\"");
  const size_t space = content.find("{name=\" \" countryCode=null flag=" + noFlag);
  const size_t invalid = content.find("{name=\"invalid Domain\" countryCode=null flag=" + noFlag);
  // These must be fatal: the positions are used as starts for substr below, which throws when
  // given npos.
  ASSERT_NE(std::string::npos, a) << content;
  ASSERT_NE(std::string::npos, space) << content;
  ASSERT_NE(std::string::npos, invalid) << content;
  EXPECT_LT(a, space);
  EXPECT_LT(space, invalid);
  // Each slice runs from one domain row to the next, so a link found in it belongs to that row;
  // the last slice runs to the end of the content. This relies on the order checked just above.
  const std::string underA = content.substr(a, space - a);
  const std::string underSpace = content.substr(space, invalid - space);
  const std::string underInvalid = content.substr(invalid);
  EXPECT_THAT(underA, HasSubstr("location=\"http://www.a.example/\""));
  EXPECT_THAT(underSpace, HasSubstr("location=\"#top\""));
  EXPECT_THAT(underSpace, HasSubstr("location=\"http://intranet/#both\""));
  EXPECT_THAT(underInvalid, HasSubstr("location=\"http://intranet/start\""));
  EXPECT_THAT(underInvalid, HasSubstr("location=\"http://intranet/#both\""));
  EXPECT_THAT(underInvalid, Not(HasSubstr("#top")));
  EXPECT_THAT(content, Not(HasSubstr("{name=\"\""))) << "no empty row for the links without a domain";
}

// The rows carry the cached record: name, WHOIS country, the host country's flag, popularity
// text, owner and address, whether there is a WHOIS answer; the link rows their codes.
TEST_F(ReportManagerTest, RowBytesFromTheCachedRecord) {
  StoreDomain("a.example", "Ann Owner", "Main St 1", "Domain: a.example\n", "DE", 0,
              "www.a.example", 1000);
  MailRef mail = HtmlMail({{"http://www.a.example/x", "Log in"}}, mail::kRatingManualCheck);
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  const std::string content = Content(StatusReport());
  const void* flag = nullptr;
  uint32_t size = 0;
  // Country flags are found by name, not by number, so ImageArgument with its numeric id cannot be
  // used here.
  resources_.FindResourceData(L"DE", L"IMAGE", &flag, &size);
  EXPECT_THAT(content,
              HasSubstr("{name=\"a.example\" countryCode=\"DE\" flag=" +
                        quorvane_stand_in::PngArgument(flag, size) +
                        " popularity=\"average\" ownerName=\"Ann Owner\" ownerAddress=\"Main St "
                        "1\" hasWhoisResponse=1}\n  link: {text=\"Log in\" "
                        "location=\"http://www.a.example/x\" danger=0 type=1 target=0 content=1}"))
      << content;
}

// A domain without a row shows its name and is looked up again next time; one that got its
// record keeps it, even when the row changes in between.
TEST_F(ReportManagerTest, DomainRecordsOncePerMail) {
  StoreDomain("a.example", "First Owner", "A St", "raw a\n", "DE");
  MailRef mail = HtmlMail({{"http://www.a.example/", "a"}, {"http://www.b.example/", "b"}},
                          mail::kRatingManualCheck);
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  std::string content = Content(StatusReport());
  EXPECT_THAT(content, HasSubstr("ownerName=\"First Owner\""));
  // b.example has no row yet, so only its name is filled; the country, popularity and owner are
  // null and the flag is an empty picture.
  EXPECT_THAT(content, HasSubstr("{name=\"b.example\" countryCode=null flag=png(null,0) "
                                 "popularity=null ownerName=null"));

  // a.example's row gets another owner: the record of the first display stays.
  ASSERT_EQ(storage::kCacheDone, database_.DropTable("Domain"));
  ASSERT_EQ(storage::kCacheDone, database_.CreateTables());
  StoreDomain("a.example", "Second Owner", "A St", "raw a\n", "DE");
  StoreDomain("b.example", "Bea Owner", "B St", "raw b\n", "AT");
  // The same mail object is shown again, not a new one with equal links: the point is what a mail
  // keeps between two displays. a.example was found the first time and is not read again, while
  // b.example was not found and so gets its new row.
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  content = Content(StatusReport());
  EXPECT_THAT(content, HasSubstr("ownerName=\"First Owner\""));
  EXPECT_THAT(content, Not(HasSubstr("Second Owner")));
  EXPECT_THAT(content, HasSubstr("ownerName=\"Bea Owner\""));
}

// The user's buttons, pressed with the mouse: details and WHOIS open their modal windows
// over the disabled report; delete and rating reach the commands.
TEST_F(ReportManagerTest, RealClicksOnTheStatusReportButtons) {
  StoreDomain("a.example", "Ann Owner", "Main St 1", "Domain: a.example\nOwner: Ann\n", "DE");
  MailRef mail = HtmlMail({{"http://www.a.example/", "a"}}, mail::kRatingPhishing);
  // Without this mail the recording commands would note the details request but open no window,
  // and the wait for its release would time out.
  commands_.detailsMail = mail.get();
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  const std::string report = StatusReport();
  // A failed ASSERT inside the lambda leaves only the lambda; the test itself goes on and then
  // fails at the next wait or comparison.
  auto click = [&](const std::string& button) {
    RECT rect{};
    ASSERT_TRUE(control().ButtonRect(report, button, &rect)) << button;
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ASSERT_TRUE(ui::testing::SendLeftClick(centre)) << button;
  };
  using quorvane_stand_in::ModalStep;
  // A script of two steps: wait a little, then press the named button. It must be set before the
  // click, because the modal window runs its own loop inside the pump, where the test has no turn
  // to press anything.
  auto pressAndClose = [](const char* button) {
    std::vector<ModalStep> steps(2);
    steps[0].kind = ModalStep::Kind::kWait;
    steps[0].value = 50;
    steps[1].kind = ModalStep::Kind::kPress;
    steps[1].name = button;
    return steps;
  };
  // Only calls recorded after this point are compared, so earlier ones cannot disturb the expected
  // list.
  const size_t before = commands_.calls.size();
  control().SetModalScript(pressAndClose("close"));
  click("details");
  // The logged Release shows that the window is completely gone. Clicking sooner could hit a
  // report that is still disabled under it.
  ASSERT_EQ(ui::testing::PumpResult::kDone,
            ui::testing::PumpUntil([&] { return !Calls(control().Newest("EmailDetails"), "Release").empty(); },
                                   5000));
  control().SetModalScript(pressAndClose("ok"));
  click("whois");
  ASSERT_EQ(ui::testing::PumpResult::kDone,
            ui::testing::PumpUntil([&] { return !Calls(control().Newest("Whois"), "Release").empty(); },
                                   5000));
  click("delete");
  click("rating");
  // Delete and rating open no window here, so both clicks are sent first and then awaited
  // together: four calls in all with the two above. The result is not checked, because after a
  // timeout the comparison below shows which call is missing.
  ui::testing::PumpUntil([&] { return commands_.calls.size() >= before + 4; }, 5000);
  // The mail is rated as phishing, so its rating button offers the opposite, "Is not Phishing",
  // and pressing it sends -1.
  EXPECT_EQ((std::vector<std::string>{"ShowEmailDetails", "ShowWhois a.example", "RequestDelete",
                                      "RequestRating -1"}),
            std::vector<std::string>(commands_.calls.begin() + before, commands_.calls.end()));
  EXPECT_THAT(Calls(control().Newest("EmailDetails"), "RunModal"), Not(IsEmpty()));
  // Disabled under each modal window; enabled by its closed event and after its loop.
  EXPECT_THAT(Calls(report, "Enable"),
              ElementsAre(report + " Enable 0", report + " Enable 1", report + " Enable 1",
                          report + " Enable 0", report + " Enable 1", report + " Enable 1"));
  EXPECT_THAT(Content(report), HasSubstr("enabled: 1"));
}

}  // namespace
}  // namespace report_test
}  // namespace windows

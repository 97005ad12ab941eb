// The stand-in report library's windows as a person sees them: each window filled as the
// component fills it, drawn with its texts, pictures and rows, saved under build/screenshots/,
// checked by its pixels, and its buttons pressed by real clicks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/input.h"
#include "tests/support/ui_testing/pump.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/windows/reports/report_library_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ui::testing::Capture;

namespace quorvane_stand_in {
namespace testing {

namespace {

using namespace windows;

// Fills report windows through their factory interfaces and checks them from three sides: pixels
// of a capture, the state that control() reports under a window's object name, and the events
// recorded in sink_. The status report, message and run summary are shown and then examined
// directly. Email details, WHOIS and statistics block in RunModal, so their checks are queued as
// ModalStep entries before that call and run inside it. Button rectangles come back in screen
// coordinates, which suits real clicks but needs converting before pixels are counted.
const COLORREF kRed = RGB(204, 0, 0);
// Differs from kRed, so the rating picture and the marked links are counted by separate colours.
const COLORREF kRatingRed = RGB(220, 20, 20);

// Integer midpoint in the rectangle's own coordinates: left 10 and right 21 give x = 15. The tests
// pass screen rectangles, because the click is sent to a screen position.
POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The client rectangle of a screen rectangle in the window.
RECT ClientRectOf(HWND window, RECT screen) {
  // A null source window means screen coordinates. The RECT is read as two POINTs, hence the count
  // of 2. The parameter is a copy, so the caller's rectangle stays in screen coordinates.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&screen), 2);
  return screen;
}

// Supplies a completely filled status report and the picture bytes for it. The pictures are
// fixture members because the rows and the rating image are given raw pointers into them, and
// these have to stay valid after the filling method has returned.
class ReportLibraryWindowsTest : public ReportLibraryTest {
 protected:
  // The status report of a Phishing mail, filled in the order the component uses.
  StatusReportWindow* FilledStatusReport() {
    StatusReportWindow* r = Keep(factory_->CreateStatusReport());
    // All texts and rows are set between BeginUpdate and EndUpdate, and the tests call Show only
    // after this method has returned.
    r->BeginUpdate();
    r->SetHelpText(L"Help");
    r->SetHelpTip(L"Online Help");
    r->SetCloseTip(L"Close");
    r->SetFromLabel(L"From");
    r->SetNoLinksText(L"No links");
    r->SetLinkCountFormat(L"%u link(s)");
    r->SetLocationLabel(L"Link Location");
    r->SetTextLabel(L"Link Text");
    r->SetTypeLabel(L"Link Type");
    // The three name tables are static because the window is given their addresses and is still in
    // use after this method returns. Locals on the stack would leave it with dangling pointers.
    static const LinkTypeNames types = {L"<unknown>", L"Anchor", L"Area", L"Form"};
    static const LinkTargetNames targets = {L"<unknown>", L"HTTP", L"HTTPS", L"JavaScript"};
    static const LinkContentNames contents = {L"<unknown>", L"Text", L"Image"};
    r->SetTypeNames(&types);
    r->SetTargetLabel(L"Link Target");
    r->SetTargetNames(&targets);
    r->SetContentLabel(L"Link Content");
    r->SetContentNames(&contents);
    r->SetDomainLabel(L"Link Domain");
    r->SetPopularityLabel(L"Domain Popularity");
    r->SetOwnerLabel(L"Domain Owner");
    r->SetWhoisHint(L"Click on WHOIS to view the original domain data.");
    r->SetNoLinksHint(L"This email contains no links.");
    r->SetDetailsText(L"Details");
    r->SetDetailsTip(L"Opens a window with further details about the email");
    r->SetDeleteText(L"Delete");
    r->SetDeleteTip(L"Moves the email to the Deleted Items folder");
    r->SetOkText(L"OK");
    r->SetOkTip(L"Close");
    r->SetWhoisButtonText(L"WHOIS");
    r->SetWhoisButtonTip(L"View information obtained by WHOIS in a separate window.");
    r->SetSender(L"Service Team <service@secure-bank.example>");
    r->SetDomainRowCount(4);
    r->SetLinkRowCount(4);
    // The empty braces zero the row, so a field that is not assigned is null, 0 or false. The two
    // rows below rely on this for the parts they leave out.
    StatusDomainRow bank{};
    bank.name = L"secure-bank.example";
    bank.countryCode = L"DE";
    bank.flagPng = german_flag_.data();
    bank.flagPngSize = static_cast<uint32_t>(german_flag_.size());
    bank.popularity = L"12";
    bank.ownerName = L"Max Mustermann";
    // The sharp s is written as a universal character name, so the text does not depend on the
    // encoding of the source file. Such a name takes exactly four hex digits, so the "e" after it
    // stays a letter of its own.
    bank.ownerAddress = L"Hauptstra\u00DFe 1, 10115 Berlin";
    bank.hasWhoisResponse = true;
    // The returned handle is what ties link rows to this domain, so a domain has to be added
    // before its links.
    const uint32_t h1 = r->AddDomainRow(&bank);
    // A domain with a popularity but no flag, owner or WHOIS response, which covers a row with
    // missing parts.
    StatusDomainRow shop{};
    shop.name = L"shop.example";
    shop.popularity = L"3,400";
    const uint32_t h2 = r->AddDomainRow(&shop);
    // The row that takes the link without a usable domain. It has a grey flag and neither
    // popularity nor owner.
    StatusDomainRow invalid{};
    invalid.name = L"invalid Domain";
    invalid.flagPng = grey_flag_.data();
    invalid.flagPngSize = static_cast<uint32_t>(grey_flag_.size());
    const uint32_t h3 = r->AddDomainRow(&invalid);
    // Marked as dangerous, so the drawing test expects red pixels in this row.
    StatusLinkRow l1{L"Log in to your account", L"http://secure-bank.example/login",
                     kLinkDangerMarked, kLinkTypeAnchor, kLinkTargetUnknown, kLinkContentText};
    // Has an empty link text and no danger mark. It is the counterpart to the first row: the
    // drawing test expects no red in it at all.
    StatusLinkRow l2{L"", L"https://secure-bank.example/logo.png", kLinkDangerNone, kLinkTypeArea,
                     kLinkTargetUnknown, kLinkContentImage};
    StatusLinkRow l3{L"Offers", L"http://shop.example/offers", kLinkDangerNone, kLinkTypeAnchor,
                     kLinkTargetUnknown, kLinkContentText};
    // A script instead of an address, placed under the invalid domain. It is marked too, which
    // shows that the red also works outside the first domain.
    StatusLinkRow l4{L"Verify", L"javascript:verify()", kLinkDangerMarked, kLinkTypeForm,
                     kLinkTargetJavaScript, kLinkContentUnknown};
    // The order of these calls gives the names used by ButtonRect. The index runs on across
    // domains: link0 and link1 belong to the bank, link2 is the shop's offer and link3 the script
    // link.
    r->AddLinkRow(h1, &l1);
    r->AddLinkRow(h1, &l2);
    r->AddLinkRow(h2, &l3);
    r->AddLinkRow(h3, &l4);
    r->SetRatingText(L"Phishing");
    r->SetCategory(3);
    r->SetRatingButtonText(L"Is not Phishing");
    r->SetRatingButtonTip(L"Marks the email as No Phishing");
    r->SetRatingImage(rating_.data(), static_cast<uint32_t>(rating_.size()));
    r->SetHeadline(L"This email is Phishing.\r\nDo not follow any links!");
    r->SetInstructions(
        L"Click on a label.\r\n\r\nWhere does the link point to?\r\nWho owns the domain?\r\n\r\n"
        L"Press OK or click on Not Phishing.");
    // Closes the update begun at the top; the report is handed back filled but not yet shown.
    r->EndUpdate();
    return r;
  }

  // Three stripes, of which the red one, RGB(221, 0, 0), is the colour the tests look for when
  // they check that a flag was drawn.
  const std::vector<uint8_t> german_flag_ =
      StripedPng(16, 11, {RGB(0, 0, 0), RGB(221, 0, 0), RGB(255, 206, 0)});
  // Contains no red, so a grey flag drawn in place of the German one would not pass the flag
  // checks.
  const std::vector<uint8_t> grey_flag_ = StripedPng(16, 11, {RGB(190, 190, 190)});
  // One plain colour over 48 by 48 pixels, so nearly the whole picture area can be counted.
  const std::vector<uint8_t> rating_ = StripedPng(48, 48, {kRatingRed});
};

TEST_F(ReportLibraryWindowsTest, StatusReportDrawsItsTextsPictureAndRows) {
  StatusReportWindow* report = FilledStatusReport();
  report->Show();
  const std::string name = control().ObjectOf(report);
  HWND window = control().WindowOf(name);
  // Stops the test here, since the screenshot and the capture below need a real window.
  ASSERT_NE(window, nullptr);
  ui::testing::SaveWindowScreenshot(window, "report-library-status-report");
  EXPECT_THAT(control().CutTexts(name), IsEmpty()) << "every text whole";
  const Capture shot = Capture::OfWindow(window);

  // The area is 48 by 48, or 2304 pixels, and nine tenths in integer arithmetic is 2073. More than
  // that must match, which leaves some room for pixels that differ.
  EXPECT_GT(shot.Count(kRatingRed, RECT{16, 16, 64, 64}), 48 * 48 * 9 / 10) << "rating picture";
  // The area is 24 by 24 pixels and the flag only 16 by 11. The low limit asks whether the red
  // stripe is there, not for its exact size or position.
  EXPECT_GT(shot.Count(RGB(221, 0, 0), RECT{16, 182, 40, 206}), 10) << "the flag of the first row";
  // Link rows: the marked ones in red, the others not.
  RECT first{}, second{}, fourth{};
  // The rectangles are fetched with ASSERT because a failed lookup would leave them without a
  // usable area and make the counts below meaningless.
  ASSERT_TRUE(control().ButtonRect(name, "link0", &first));
  ASSERT_TRUE(control().ButtonRect(name, "link1", &second));
  ASSERT_TRUE(control().ButtonRect(name, "link3", &fourth));
  // Text has no predictable pixel count, so a marked row only has to exceed a small limit, while a
  // plain row must have exactly zero.
  EXPECT_GT(shot.Count(kRed, ClientRectOf(window, first)), 20) << "marked link in red";
  EXPECT_EQ(shot.Count(kRed, ClientRectOf(window, second)), 0) << "plain link in black";
  EXPECT_GT(shot.Count(kRed, ClientRectOf(window, fourth)), 20) << "a link under its own row";
  // Buttons are real BUTTON controls with the texts given.
  wchar_t text[64] = {};
  // Searches the direct children by class and caption, so it finds a real control and not merely
  // drawn text.
  HWND ok = FindWindowExW(window, nullptr, L"BUTTON", L"OK");
  ASSERT_NE(ok, nullptr);
  // A null caption matches any button. Passing the previous button as the start continues the
  // search after it, and the loop ends with null if no caption fits, which the check after the
  // loop reports.
  HWND rating = FindWindowExW(window, nullptr, L"BUTTON", nullptr);
  for (; rating != nullptr; rating = FindWindowExW(window, rating, L"BUTTON", nullptr)) {
    GetWindowTextW(rating, text, 64);
    if (std::wstring(text) == L"Is not Phishing") break;
  }
  EXPECT_NE(rating, nullptr) << "the rating button";
  EXPECT_THAT(control().Content(name), HasSubstr("LinkRowCount: 4\n"));
}

// Adds far more links than the window can show and separates two things: whether a row has a place
// on screen, and whether the window still knows it.
TEST_F(ReportLibraryWindowsTest, RowsThatDoNotFitAreCutButKept) {
  StatusReportWindow* report = Keep(factory_->CreateStatusReport());
  const uint32_t kLinks = 60;
  report->BeginUpdate();
  report->SetDomainRowCount(1);
  report->SetLinkRowCount(kLinks);
  StatusDomainRow domain{};
  domain.name = L"many.example";
  const uint32_t handle = report->AddDomainRow(&domain);
  std::vector<std::wstring> urls;
  // The addresses are all built before a row is added, because the rows carry c_str() pointers.
  // Growing the vector in between could move the strings and invalidate pointers already handed
  // over.
  for (uint32_t i = 0; i < kLinks; ++i) urls.push_back(L"http://many.example/" + std::to_wstring(i));
  for (const std::wstring& url : urls) {
    StatusLinkRow link{L"link", url.c_str(), 0, kLinkTypeAnchor, 0, kLinkContentText};
    report->AddLinkRow(handle, &link);
  }
  report->EndUpdate();
  report->Show();
  const std::string name = control().ObjectOf(report);
  RECT area{};
  EXPECT_TRUE(control().ButtonRect(name, "link0", &area));
  // ButtonRect returns false for a row that was not placed, whereas the first row must have a
  // rectangle. The content below still has to list the last address.
  EXPECT_FALSE(control().ButtonRect(name, "link59", &area)) << "below the rows' area";
  const std::string content = control().Content(name);
  EXPECT_THAT(content, HasSubstr("location=\"http://many.example/59\""));
}

// Sends mouse input to the positions the window reports and compares the recorded events. OK is
// clicked last because it closes the report that the other clicks need.
TEST_F(ReportLibraryWindowsTest, RealClicksPressTheStatusReportsButtonsAndLinks) {
  StatusReportWindow* report = FilledStatusReport();
  report->Show();
  const std::string name = control().ObjectOf(report);
  // Gives the new window time to handle its messages before the first click is aimed at it.
  ui::testing::PumpFor(100);
  struct Case {
    const char* what;
    const char* button;
    const char* recorded;
  };
  const Case cases[] = {
      {"details", "details", "OnDetailsRequested"},
      {"delete", "delete", "OnDeleteRequested"},
      {"rating", "rating", "OnRatingRequested"},
      {"help", "help", "OnHelp"},
      {"WHOIS of the selected (first) domain", "whois", "OnWhoisRequested secure-bank.example"},
      {"a link row", "link2", "OnLinkClicked http://shop.example/offers"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the comparison below sees the events of this click alone.
    sink_->events.clear();
    RECT area{};
    ASSERT_TRUE(control().ButtonRect(name, c.button, &area)) << c.what;
    ASSERT_TRUE(ui::testing::SendLeftClick(CentreOf(area))) << c.what;
    // Input arrives through the message queue, so the test pumps until an event appears, for 3000
    // at most. If none comes, the comparison that follows fails.
    ui::testing::PumpUntil([&] { return !sink_->events.empty(); }, 3000);
    // Exactly one event is allowed, with its argument and the window's name: the help case expects
    // "OnHelp @" followed by the name.
    EXPECT_THAT(sink_->events, ElementsAre(std::string(c.recorded) + " @" + name)) << c.what;
  }
  // A click on another domain row selects it for WHOIS.
  RECT row{}, whois{};
  ASSERT_TRUE(control().ButtonRect(name, "domain1", &row));
  ASSERT_TRUE(ui::testing::SendLeftClick(CentreOf(row)));
  // Waits a fixed time instead of for an event, so the test does not depend on the row click
  // raising one. The list is cleared afterwards for the same reason.
  ui::testing::PumpFor(100);
  sink_->events.clear();
  ASSERT_TRUE(control().ButtonRect(name, "whois", &whois));
  ASSERT_TRUE(ui::testing::SendLeftClick(CentreOf(whois)));
  ui::testing::PumpUntil([&] { return !sink_->events.empty(); }, 3000);
  EXPECT_THAT(sink_->events, ElementsAre("OnWhoisRequested shop.example @" + name));
  // OK is the user's close.
  sink_->events.clear();
  RECT ok{};
  ASSERT_TRUE(control().ButtonRect(name, "ok", &ok));
  ASSERT_TRUE(ui::testing::SendLeftClick(CentreOf(ok)));
  // Closing raises two events, so waiting for the first alone could end too early and miss the
  // second.
  ui::testing::PumpUntil([&] { return sink_->events.size() >= 2; }, 3000);
  EXPECT_THAT(sink_->events, ElementsAre("OnStatusReportClosing @" + name,
                                         "OnStatusReportClosed @" + name));
}

TEST_F(ReportLibraryWindowsTest, MessageAndRunSummaryShowTheirTexts) {
  MessageWindow* message = Keep(factory_->CreateMessageWindow());
  message->Show(1, L"The check of this email failed.\r\nPlease try again later.", L"Warning!");
  HWND messageWindow = control().WindowOf(control().ObjectOf(message));
  ASSERT_NE(messageWindow, nullptr);
  wchar_t caption[64] = {};
  GetWindowTextW(messageWindow, caption, 64);
  EXPECT_STREQ(caption, L"Warning!");
  ui::testing::SaveWindowScreenshot(messageWindow, "report-library-message");
  EXPECT_THAT(control().CutTexts(control().ObjectOf(message)), IsEmpty()) << "every text whole";
  // The message is closed before the summary is built, so the two are not open together.
  message->Close();

  RunSummaryWindow* summary = Keep(factory_->CreateRunSummary());
  summary->SetHeadline(L"5 mail(s) have been checked for Phishing");
  summary->SetCloseText(L"Close");
  summary->SetNote(L"Phishing mails will be moved to the Phishing folder after this window has "
                   L"been closed.");
  const wchar_t* labels[] = {L"Not Phishing", L"Manual rating necessary", L"Possibly Phishing",
                             L"Phishing"};
  // The counts are the row index plus one, so all four differ and a swapped row would show: row 3
  // gets 4 and "Phishing".
  for (int i = 0; i < 4; ++i) summary->SetRow(i, static_cast<uint32_t>(i + 1), labels[i]);
  summary->SetErrorRow(1, L"Errors");
  summary->Show();
  HWND summaryWindow = control().WindowOf(control().ObjectOf(summary));
  ui::testing::SaveWindowScreenshot(summaryWindow, "report-library-run-summary");
  EXPECT_THAT(control().CutTexts(control().ObjectOf(summary)), IsEmpty()) << "every text whole";
  const Capture shot = Capture::OfWindow(summaryWindow);
  // The area is 10 by 10 pixels, so a count of 100 means that it is filled completely.
  EXPECT_EQ(shot.Count(RGB(204, 0, 0), RECT{20, 147, 30, 157}), 100) << "the Phishing row's mark";
  EXPECT_NE(FindWindowExW(summaryWindow, nullptr, L"BUTTON", L"Close"), nullptr);
  // The expected text spans two lines, so it also checks that the error row directly follows the
  // last rating row.
  EXPECT_THAT(control().Content(control().ObjectOf(summary)),
              HasSubstr("Row3: 4 \"Phishing\"\nErrorRow: 1 \"Errors\"\n"));
}

// Runs one modal window inside another: a click in the details raises the WHOIS request, whose
// handler runs the WHOIS window before it returns. Both windows are filled beforehand, and the
// scripts decide when each one is pressed and closed.
TEST_F(ReportLibraryWindowsTest, EmailDetailsAndWhoisRunModallyWithTheirContent) {
  EmailDetailsWindow* details = Keep(factory_->CreateEmailDetails());
  EmailDetailsContent* content = details->GetContent();
  ASSERT_NE(content, nullptr);
  // With a null instance this is a shared system icon, so both windows can use it and the test
  // must not destroy it.
  HICON icon = LoadIconW(nullptr, IDI_INFORMATION);
  content->SetTitle(L"Email details");
  content->SetIcon(icon);
  content->SetStatus(3, L"Status: Phishing", 0, 0);
  content->SetSubject(L"Your account is locked", L"Subject");
  content->SetFrom(L"Service Team <service@secure-bank.example>", L"From");
  content->SetColumnTitles(L"Link", L"Country of origin", L"Link Location", L"Link Text",
                           L"Domain Age", L"Domain Popularity", L"Domain Owner", L"invalid Domain");
  content->SetFormat(L"HTML", L"Format");
  content->SetRatingButtons(L"Is Phishing", L"Is not Phishing");
  content->SetHelpText(L"Help");
  content->SetLinksSummary(L"%u total, %u different", L"Links");
  content->SetActionText(L"Review the Links and the Domain Owner");
  // Texts that are missing are given as a single space, and the last pointers as null. This row is
  // added first, yet the WHOIS click below is expected to name the bank, which is added second.
  DetailsDomainRow invalid{L" ", false, {}, L" ", L" ", L" ", L" ", grey_flag_.data(),
                           static_cast<uint32_t>(grey_flag_.size()), nullptr, nullptr, 0};
  const uint32_t hi = content->AddDomainRow(&invalid);
  DetailsDomainRow bank{L"secure-bank.example", true, {}, L"Max Mustermann", L"Berlin", L" ",
                        L"Germany", german_flag_.data(), static_cast<uint32_t>(german_flag_.size()),
                        L"3 days", L"12", 0};
  const uint32_t hb = content->AddDomainRow(&bank);
  // The row carries the domain's handle itself, and the same handle is passed again to AddLinkRow.
  // The final 3 is what the content later shows as "count=3".
  DetailsLinkRow l1{hb, L"http://secure-bank.example/login", L"Log in", 0, kLinkDangerMarked, 3};
  DetailsLinkRow l2{hi, L"#top", L" ", 0, kLinkDangerNone, 1};
  content->AddLinkRow(hb, &l1);
  content->AddLinkRow(hi, &l2);
  details->SetEventSink(sink_.get());

  WhoisWindow* whois = Keep(factory_->CreateWhois());
  whois->SetTitle(L"WHOIS");
  whois->SetIcon(icon);
  whois->SetHeading(L"WHOIS");
  whois->SetExplanation(L"The WHOIS database contains information about a domain.");
  whois->SetDomain(L"secure-bank.example");
  whois->SetWhoisText(L"Domain: secure-bank.example\r\nOwner: Max Mustermann\r\nCountry: DE");
  whois->SetHelp(L"Help", L"Online Help");
  whois->SetOk(L"OK", L"Close");
  whois->SetEventSink(sink_.get());

  // Both names are fetched up front because the steps and the event handler below refer to them
  // while the windows run.
  const std::string detailsName = control().ObjectOf(details);
  const std::string whoisName = control().ObjectOf(whois);
  // Inside the details: screenshot, a real click on WHOIS (which opens the WHOIS window as the
  // component would), then the close button; inside the WHOIS window: screenshot and OK.
  std::wstring whoisShot, detailsShot;
  ModalStep shootWhois;
  // The steps capture locals by reference. That works because RunModal returns before this test's
  // variables go out of scope.
  shootWhois.call = [&] {
    whoisShot = (ui::testing::SaveWindowScreenshot(
        control().WindowOf(whoisName), "report-library-whois"));
    EXPECT_THAT(control().CutTexts(whoisName), IsEmpty()) << "every text whole";
  };
  ModalStep okWhois;
  okWhois.kind = ModalStep::Kind::kPress;
  okWhois.name = "ok";
  // Plays the component's part. A close request is only a request, so the handler has to call
  // Close itself, and the window pointer tells which of the two asked.
  sink_->action = [&](const std::string& event, void* window) {
    if (event == "OnWhoisRequested") {
      // The inner script is set right before the inner RunModal, so its steps meet the WHOIS
      // window. The remaining outer steps still run afterwards, as the expected events show.
      control().SetModalScript({shootWhois, okWhois});
      whois->RunModal();
    } else if (event == "OnCloseRequested" && window == whois) {
      whois->Close();
    } else if (event == "OnCloseRequested" && window == details) {
      details->Close();
    }
  };
  ModalStep shootDetails;
  shootDetails.call = [&] {
    detailsShot = (ui::testing::SaveWindowScreenshot(
        control().WindowOf(detailsName), "report-library-email-details"));
    EXPECT_THAT(control().CutTexts(detailsName), IsEmpty()) << "every text whole";
    const Capture shot = Capture::OfWindow(control().WindowOf(detailsName));
    EXPECT_GT(shot.Count(RGB(221, 0, 0), RECT{270, 272, 286, 292}), 10) << "the bank's flag";
  };
  ModalStep clickWhois;
  // The click is only queued here and is handled once messages are pumped. A failing ASSERT leaves
  // this lambda, not the whole test.
  clickWhois.call = [&] {
    RECT area{};
    ASSERT_TRUE(control().ButtonRect(detailsName, "whois", &area));
    ASSERT_TRUE(ui::testing::SendLeftClick(CentreOf(area)));
  };
  ModalStep wait;
  // Without the pause, the close step could press the details' button before the click on WHOIS
  // has been handled.
  wait.kind = ModalStep::Kind::kWait;
  wait.value = 1500;  // the WHOIS window runs and closes meanwhile
  ModalStep close;
  close.kind = ModalStep::Kind::kPress;
  close.name = "close";
  // The order matters: the picture is taken before anything is pressed, and closing comes last
  // because it ends RunModal.
  control().SetModalScript({shootDetails, clickWhois, wait, close});
  details->RunModal();

  // Checks inside a step that never ran would pass unnoticed. The saved names prove that both
  // screenshot steps were reached.
  EXPECT_FALSE(detailsShot.empty());
  EXPECT_FALSE(whoisShot.empty());
  // The WHOIS events lie entirely between the request and the details' own close, which proves the
  // nesting.
  EXPECT_THAT(sink_->events,
              ElementsAre("OnWhoisRequested secure-bank.example @" + detailsName,
                          "OnCloseRequested @" + whoisName, "OnClosed @" + whoisName,
                          "OnCloseRequested @" + detailsName, "OnClosed @" + detailsName));
  const std::string shown = control().Content(detailsName);
  EXPECT_THAT(shown, HasSubstr("running: 0\n"));
  EXPECT_THAT(shown, HasSubstr("  link: {domainHandle=" + std::to_string(hb) +
                               " url=\"http://secure-bank.example/login\" text=\"Log in\" "
                               "reserved=0 danger=2 count=3}\n"));
}

// The figures of a statistics window, as the component's data object gives them.
class FixedStatistics final : public StatisticsSource {
 public:
  // Keeps the pointer without copying the bytes, so the vector must outlive this object and any
  // use of the flags it gives out.
  explicit FixedStatistics(const std::vector<uint8_t>* flag) : flag_(flag) {}
  // The four parts add up to the total: 12 + 5 + 3 + 80 = 100. The ratio bar checked below depends
  // on the 12 and the 100.
  void BAITWARD_REPORT_CALL GetMailCounts(uint32_t* total, uint32_t* phishing, uint32_t* possibly,
                                          uint32_t* manual, uint32_t* notPhishing) override {
    *phishing = 12;
    *possibly = 5;
    *manual = 3;
    *notPhishing = 80;
    *total = 100;
  }
  uint32_t BAITWARD_REPORT_CALL GetPhishingFolderCount() override { return 9; }
  uint32_t BAITWARD_REPORT_CALL GetTransmittedData() override { return 48213; }
  void BAITWARD_REPORT_CALL GetRequestCounts(uint32_t* local, uint32_t* global,
                                             uint32_t* whois) override {
    *local = 40;
    *global = 17;
    *whois = 6;
  }
  // Looks texts up by id. The second argument matters only for id 15, the column titles; an id of
  // 17 or more gives null.
  const wchar_t* BAITWARD_REPORT_CALL GetText(uint32_t id, uint32_t sub) override {
    static const wchar_t* const texts[] = {
        L"Statistics", L"Phishing Ratio", L"Help", L"Checked for Phishing", L"Phishing",
        L"Possibly Phishing", L"Manual rating necessary", L"Not Phishing", L"In Phishing folder",
        L"Transmitted data", L"Request distribution", L"%u local cache hits",
        L"%u global cache hits", L"%u WHOIS server requests", L"Most common targets", nullptr,
        L"These domains were the most common Phishing targets."};
    static const wchar_t* const columns[] = {L"Rank", L"Domain", L"Flag", L"Country of origin",
                                             L"Domain Owner", L"Emails"};
    // Values 1 to 5 choose their column and anything else falls back to the first: 4 gives "Domain
    // Owner", 9 gives "Rank". Id 15 is answered here, so its null entry in the other table only
    // holds the place.
    if (id == 15) return columns[sub >= 1 && sub <= 5 ? sub : 0];
    return id < 17 ? texts[id] : nullptr;
  }
  bool BAITWARD_REPORT_CALL GetResourceInfo(uint32_t index, ReportImage* image) override {
    // There is one image. For another index the caller's structure stays untouched and false is
    // returned.
    if (index != 0) return false;
    // An icon group of the system's own: the information icon of user32.
    *image = ReportImage{kReportImageResource, GetModuleHandleW(L"user32.dll"), 32516,
                         kReportImageTypeIcon};
    return true;
  }
  // Gives three rows with different gaps: the country is blank for the last, the owner is null for
  // all but the first, and the mail counts fall as 7, 5 and 3.
  bool BAITWARD_REPORT_CALL GetTopDomain(uint32_t index, const wchar_t** domain, ReportImage* flag,
                                         const wchar_t** country, const wchar_t** owner,
                                         uint32_t* mails) override {
    static const wchar_t* const domains[] = {L"secure-bank.example", L"paypa1.example",
                                             L"account-check.example"};
    // False marks the end of the list and leaves the output arguments unwritten, so a caller must
    // test the result first.
    if (index >= 3) return false;
    *domain = domains[index];
    *flag = ReportImage{kReportImagePng, flag_->data(), static_cast<uint32_t>(flag_->size()), 0};
    *country = index == 2 ? L" " : L"Germany";
    *owner = index == 0 ? L"Max Mustermann" : nullptr;
    *mails = 7 - 2 * index;
    return true;
  }

 private:
  const std::vector<uint8_t>* flag_;
};

TEST_F(ReportLibraryWindowsTest, StatisticsReadsItsFiguresThroughTheSource) {
  StatisticsWindow* statistics = Keep(factory_->CreateStatistics());
  // Lives on the stack and is passed by address. It stays in scope until after RunModal and the
  // content checks.
  FixedStatistics source(&german_flag_);
  statistics->SetData(&source);
  statistics->SetEventSink(sink_.get());
  const std::string name = control().ObjectOf(statistics);
  ModalStep shoot;
  shoot.call = [&] {
    HWND window = control().WindowOf(name);
    ui::testing::SaveWindowScreenshot(window, "report-library-statistics");
    EXPECT_THAT(control().CutTexts(name), IsEmpty()) << "every text whole";
    const Capture shot = Capture::OfWindow(window);
    // 12 of 100 mails: the ratio bar is red for 24 of its 200 pixels.
    EXPECT_EQ(shot.Count(RGB(204, 0, 0), RECT{220, 168, 420, 178}), 240);
    // The area holds 1024 pixels. Fewer white ones than that means something was drawn on it,
    // whatever the icon looks like.
    EXPECT_EQ(shot.Count(RGB(255, 255, 255), RECT{16, 12, 48, 44}) < 32 * 32, true) << "the icon";
  };
  ModalStep help;
  help.kind = ModalStep::Kind::kPress;
  help.name = "help";
  ModalStep ok;
  ok.kind = ModalStep::Kind::kPress;
  ok.name = "ok";
  // Help comes before OK because OK ends the modal run.
  control().SetModalScript({shoot, help, ok});
  statistics->RunModal();
  // Help leaves the window open, and OK gives the closed event without a close request before it.
  EXPECT_THAT(sink_->events, ElementsAre("OnHelp @" + name, "OnClosed @" + name));
  const std::string read = control().Content(name);
  // The content also records the calls made to the source with their arguments and results; here
  // id 15 with column 4.
  EXPECT_THAT(read, HasSubstr("source GetText 15 4 -> \"Domain Owner\"\n"));
  EXPECT_THAT(read, HasSubstr("source GetResourceInfo 0 -> 1 0 32516 3\n"));
  EXPECT_THAT(read, HasSubstr("source GetTopDomain 2 -> 1 {domain=\"account-check.example\""));
  // The window is expected to ask for index 3 as well and to get false, so it finds the end of the
  // list by asking, not from a count.
  EXPECT_THAT(read, HasSubstr("source GetTopDomain 3 -> 0\n"));
}

}  // namespace
}  // namespace testing
}  // namespace quorvane_stand_in

// The events of the report windows as the report manager answers them, raised by the stand-in
// library against the recording commands; help, links and the web site through the shell.
#include <string>
#include <vector>

#include "foundation/messages/message_box.h"
#include "mail/links/open_in_browser.h"
#include "tests/windows/reports/report_manager_fixture.h"

namespace windows {
namespace report_test {
namespace {

using quorvane_stand_in::ModalStep;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<std::wstring> g_opened;
BOOL WINAPI RecordShell(SHELLEXECUTEINFOW* info) {
  g_opened.push_back(std::wstring(info->lpFile) + L" " + std::to_wstring(info->nShow));
  return TRUE;
}

std::vector<std::wstring> g_boxes;
int AnswerBox(HWND, const wchar_t* text, const wchar_t*, UINT) {
  g_boxes.push_back(text);
  return IDOK;
}

ModalStep Call(std::function<void()> call) {
  ModalStep step;
  step.kind = ModalStep::Kind::kCall;
  step.call = std::move(call);
  return step;
}
ModalStep Press(const char* button) {
  ModalStep step;
  step.kind = ModalStep::Kind::kPress;
  step.name = button;
  return step;
}

class ReportEventsTest : public ReportManagerTest {
 protected:
  void SetUp() override {
    ReportManagerTest::SetUp();
    g_opened.clear();
    g_boxes.clear();
    previous_shell_ = mail::SetShellExecuteFunction(&RecordShell);
    previous_box_ = base::SetMessageBoxFunction(&AnswerBox);
  }
  void TearDown() override {
    mail::SetShellExecuteFunction(previous_shell_);
    base::SetMessageBoxFunction(previous_box_);
    ReportManagerTest::TearDown();
  }
  // Shows the status report of a mail with one cached domain.
  void ShowReport() {
    StoreDomain("a.example", "Ann Owner", "Main St 1", "Domain: a.example\n", "DE");
    mail_ = HtmlMail({{"http://www.a.example/", "a"}}, mail::kRatingPhishing);
    commands_.detailsMail = mail_.get();
    ASSERT_TRUE(manager_->ShowStatusReport(mail_.get()));
  }
  bool Fire(const std::string& object, const std::string& event, const std::wstring& text = L"") {
    return control().FireEvent(object, event, text, 0);
  }

  MailRef mail_;
  mail::ShellExecuteFunction previous_shell_ = nullptr;
  base::MessageBoxFunction previous_box_ = nullptr;
};

TEST_F(ReportEventsTest, StatusReportEventsReachTheCommands) {
  ShowReport();
  const std::string report = StatusReport();
  struct Case {
    const char* what;
    const char* event;
    const wchar_t* text;
    std::vector<std::string> calls;
  } cases[] = {
      {"delete", "OnDeleteRequested", L"", {"RequestDelete"}},
      {"rating: the other one", "OnRatingRequested", L"", {"RequestRating -1"}},
      {"numbers only ask for nothing", "OnNotice2", L"", {}},
      {"numbers only ask for nothing", "OnNotice9", L"", {}},
      {"numbers only ask for nothing", "OnNotice11", L"", {}},
  };
  for (const Case& c : cases) {
    commands_.calls.clear();
    ASSERT_TRUE(Fire(report, c.event, c.text)) << c.what;
    EXPECT_EQ(c.calls, commands_.calls) << c.what;
  }
  EXPECT_THAT(g_opened, IsEmpty());
}

// Details, delete and rating come only from the status report: the same events with another
// window (or none) do nothing.
TEST_F(ReportEventsTest, RequestsFromAnotherWindowDoNothing) {
  ShowReport();
  windows::ReportEvents* events = manager_.get();
  int otherWindow = 0;
  for (void* window : {static_cast<void*>(&otherWindow), static_cast<void*>(nullptr)}) {
    events->OnDetailsRequested(window);
    events->OnDeleteRequested(window);
    events->OnRatingRequested(window);
  }
  EXPECT_THAT(commands_.calls, IsEmpty());
}

TEST_F(ReportEventsTest, WhoisFromTheStatusReport) {
  // Hidden: nothing asked, the report enabled again.
  windows::ReportEvents* events = manager_.get();
  events->OnWhoisRequested(nullptr, L"a.example");
  EXPECT_THAT(commands_.calls, IsEmpty());

  ShowReport();
  const std::string report = StatusReport();
  control().SetModalScript({Call([&] {
                              EXPECT_THAT(Content(report), HasSubstr("enabled: 0"));
                            }),
                            Press("ok")});
  ASSERT_TRUE(Fire(report, "OnWhoisRequested", L"a.example"));
  EXPECT_THAT(commands_.calls, ElementsAre("ShowWhois a.example"));
  EXPECT_THAT(Content(report), HasSubstr("enabled: 1"));
  EXPECT_THAT(Calls(control().Newest("Whois"), "SetDomain"),
              ElementsAre(control().Newest("Whois") + " SetDomain \"a.example\""));

  // A null domain does nothing.
  commands_.calls.clear();
  events->OnWhoisRequested(nullptr, nullptr);
  EXPECT_THAT(commands_.calls, IsEmpty());
}

// The details' WHOIS disables the details, not the report, and enables them again; the
// WHOIS window's close re-enables the details.
TEST_F(ReportEventsTest, WhoisFromTheDetailsEnablesTheDetails) {
  ShowReport();
  const std::string report = StatusReport();
  std::string details;
  control().SetModalScript(
      {Call([&] {
         details = control().Newest("EmailDetails");
         control().SetModalScript({Press("ok")});
       }),
       Call([&] { EXPECT_TRUE(Fire(details, "OnWhoisRequested", L"a.example")); }),
       Call([&] { EXPECT_TRUE(Fire(details, "OnRatePhishing")); }),
       Call([&] { EXPECT_TRUE(Fire(details, "OnRateNotPhishing")); }),
       Press("close")});
  ASSERT_TRUE(Fire(report, "OnDetailsRequested"));
  EXPECT_THAT(commands_.calls,
              ElementsAre("ShowEmailDetails", "RequestRating 1", "RequestRating 0"));
  EXPECT_THAT(Calls(details, "Enable"),
              ElementsAre(details + " Enable 0", details + " Enable 1", details + " Enable 1"))
      << "disabled for the WHOIS window, enabled by its close and after it";
  EXPECT_THAT(Calls(report, "Enable").back(), report + " Enable 1");
  EXPECT_THAT(Content(report), HasSubstr("enabled: 1"));
}

TEST_F(ReportEventsTest, HelpLinksAndWebSite) {
  ShowReport();
  const std::string report = StatusReport();
  struct Case {
    const char* what;
    const wchar_t* url;
    const wchar_t* opened;  // null: nothing
  } cases[] = {
      {"mailto", L"mailto:ann@a.example", nullptr},
      {"ftp", L"ftp://a.example/f", nullptr},
      {"file", L"file:///C:/Windows/notepad.exe", nullptr},
      {"javascript", L"javascript:alert(1)", nullptr},
      {"www. in capitals", L"WWW.A.EXAMPLE/x", L"http://WWW.A.EXAMPLE/x 1"},
      {"https in capitals", L"HTTPS://a.example/", L"HTTPS://a.example/ 1"},
      {"http", L"http://a.example/", L"http://a.example/ 1"},
  };
  for (const Case& c : cases) {
    g_opened.clear();
    ASSERT_TRUE(Fire(report, "OnLinkClicked", c.url)) << c.what;
    if (c.opened == nullptr) {
      EXPECT_THAT(g_opened, IsEmpty()) << c.what;
    } else {
      EXPECT_THAT(g_opened, ElementsAre(c.opened)) << c.what;
    }
  }
  g_opened.clear();
  ASSERT_TRUE(Fire(report, "OnHelp"));
  ASSERT_TRUE(Fire(report, "OnWebSite"));
  EXPECT_THAT(g_opened, ElementsAre(L"http://www.baitward.example/en/help.html 1",
                                    L"http://www.baitward.example/ 1"));
  EXPECT_THAT(commands_.calls, IsEmpty()) << "help is opened here, not by the core";
}

// Closing the report while its details run: the message 8211 appears (its close hook closes
// the report windows, but not this one), the cancel flag keeps the report open.
TEST_F(ReportEventsTest, ClosingTheReportWhileItsDetailsRun) {
  ShowReport();
  const std::string report = StatusReport();
  ASSERT_TRUE(manager_->ShowMessage(L"Information", L"a message", 0, 0));
  const std::string message = control().Newest("MessageWindow");
  control().SetModalScript({Call([&] { EXPECT_TRUE(Fire(report, "close")); }), Press("close")});
  ASSERT_TRUE(Fire(report, "OnDetailsRequested"));
  EXPECT_THAT(g_boxes, ElementsAre(HasSubstr(std::wstring(L"Please close the details report and/or whois dialog"))));
  EXPECT_THAT(control().Log(), HasSubstr("close cancelled"));
  EXPECT_THAT(Content(report), HasSubstr("shown: 1"));
  EXPECT_THAT(Content(message), HasSubstr("shown: 0")) << "the message window still closes";
  EXPECT_TRUE(manager_->IsAnyWindowShown());

  // Not busy: the user's close hides the report.
  g_boxes.clear();
  ASSERT_TRUE(Fire(report, "close"));
  EXPECT_THAT(g_boxes, IsEmpty());
  EXPECT_THAT(Content(report), HasSubstr("shown: 0"));
  EXPECT_FALSE(manager_->IsAnyWindowShown());
  windows::ReportEvents* events = manager_.get();
  events->OnStatusReportClosing(nullptr, nullptr);  // a null flag does nothing
}

TEST_F(ReportEventsTest, ModalWindowsEvents) {
  ShowReport();
  // WHOIS: help and the close request.
  control().SetModalScript({Press("help"), Call([&] {
                              EXPECT_TRUE(Fire(control().Newest("Whois"), "OnCloseRequested"));
                            })});
  ASSERT_TRUE(manager_->ShowWhois(L"a.example"));
  // Statistics: help, then closed.
  control().SetModalScript({Press("help"), Press("ok")});
  ASSERT_TRUE(manager_->ShowStatistics(0));
  // Details: help and the close request.
  control().SetModalScript({Press("help"), Call([&] {
                              EXPECT_TRUE(
                                  Fire(control().Newest("EmailDetails"), "OnCloseRequested"));
                            })});
  ASSERT_TRUE(manager_->ShowEmailDetails(mail_.get()));
  EXPECT_THAT(g_opened, ElementsAre(L"http://www.baitward.example/en/help.html 1",
                                    L"http://www.baitward.example/en/help.html 1",
                                    L"http://www.baitward.example/en/help.html 1"));
}

// A summary replaced while open moves nothing; the next one closed by the user moves the
// run's Phishing mails once, and so does one closed at shut-down.
TEST_F(ReportEventsTest, SummaryClosingMovesOnce) {
  RunSummary summary;
  summary.headline = engine::CopyText(L"2 mail(s) have been checked for Phishing");
  ASSERT_TRUE(manager_->ShowSummary(&summary, 0));
  const std::string first = control().Newest("RunSummary");
  ASSERT_TRUE(manager_->ShowSummary(&summary, 0));
  const std::string second = control().Newest("RunSummary");
  EXPECT_THAT(commands_.calls, IsEmpty()) << "the replaced summary moves nothing";
  EXPECT_TRUE(manager_->IsSummaryShown());
  ASSERT_TRUE(Fire(second, "close"));
  EXPECT_THAT(commands_.calls, ElementsAre("RequestMassMove"));
  EXPECT_FALSE(manager_->IsSummaryOpen());

  commands_.calls.clear();
  ASSERT_TRUE(manager_->ShowSummary(&summary, 0));
  (void)manager_->CloseWindows(false);
  EXPECT_THAT(commands_.calls, IsEmpty()) << "the summary stays without includingSummary";
  (void)manager_->CloseWindows(true);
  EXPECT_THAT(commands_.calls, ElementsAre("RequestMassMove"));
  EXPECT_NE(first, second);
}

// An old summary whose Close fails raises no closed event: the next summary the user closes
// still moves the mails.
TEST_F(ReportEventsTest, FailingCloseOfAnOldSummaryKeepsTheMove) {
  RunSummary summary;
  ASSERT_TRUE(manager_->ShowSummary(&summary, 0));
  control().SetFault("RunSummary.Close", quorvane_stand_in::Fault::kThrow);
  ASSERT_TRUE(manager_->ShowSummary(&summary, 0));
  control().ClearFaults();
  ASSERT_TRUE(Fire(control().Newest("RunSummary"), "close"));
  EXPECT_THAT(commands_.calls, ElementsAre("RequestMassMove"));
}

}  // namespace
}  // namespace report_test
}  // namespace windows

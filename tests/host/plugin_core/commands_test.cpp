// The report commands, the HostCommands and what the command window does with them, and the
// core's message window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/base/ansi_text.h"
#include "foundation/base/scoped_handle.h"
#include "foundation/messages/error_report.h"
#include "storage/cache_database/cache_database.h"
#include "tests/host/plugin_core/plugin_core_test_support.h"

namespace host {
namespace testing {
namespace {

// The core's requests are posted to the command window and not run at once, so a test has to call
// DrainCommands before it looks at what the core carried out.
class CoreCommandsTest : public AttachedCoreTest {
 protected:
  // A WM_COMMAND without a record, as anyone can post it.
  void PostBare(uint16_t id, uint16_t argument, LPARAM lParam = 0) {
    ASSERT_TRUE(PostMessageW(command_window_, WM_COMMAND, MakeHostCommandParam(id, argument),
                             lParam));
  }
};

TEST_F(CoreCommandsTest, RatingRequestsBecomeRateCommands) {
  struct Case {
    const char* what;
    int32_t rate;
    const wchar_t* rated;
  } cases[] = {
      {"Phishing", 1, L"1"}, {"Not Phishing", 0, L"0"}, {"any other asks", 5, L"-1"},
      {"the status report's button", -1, L"-1"},
  };
  // Only 1 and 0 reach the host as ratings. Any other value turns into -1: the request with 5 ends
  // as RateCurrentMail "-1", just like the request with -1.
  for (const Case& c : cases) {
    core_->Clear();
    EXPECT_TRUE(core_->RequestRating(c.rate)) << c.what;
    DrainCommands();
    // The whole list is compared, so a second command from one request would fail as well as a
    // missing one.
    EXPECT_EQ(std::vector<std::wstring>{c.rated}, core_->Arguments("RateCurrentMail")) << c.what;
  }
  EXPECT_TRUE(core_->RequestDelete());
  DrainCommands();
  EXPECT_EQ(1, core_->Count("DeleteCurrentMail"));
}

TEST_F(CoreCommandsTest, RequestsDroppedWhileTheMainWindowIsDisabled) {
  // This is the state a modal window leaves the main window in; every request made now must answer
  // false and post nothing.
  EnableWindow(main_window_, FALSE);
  EXPECT_FALSE(core_->RequestRating(1));
  EXPECT_FALSE(core_->RequestDelete());
  mail::ThunderbirdMail* mail = MakeMail("details@example", 1);
  // With a details mail set, the false from ShowEmailDetails can come only from the disabled
  // window and not from a missing mail.
  core_->SetDetailsMail(mail);
  EXPECT_FALSE(core_->ShowEmailDetails());
  EXPECT_FALSE(core_->ShowWhois("example.com"));
  DrainCommands();
  EXPECT_EQ(0, core_->Count("RateCurrentMail"));
  EXPECT_EQ(0, core_->Count("DeleteCurrentMail"));
  EXPECT_TRUE(LibraryCalls("Factory", "CreateEmailDetails").empty());
  EnableWindow(main_window_, TRUE);
  mail->Release();
}

TEST_F(CoreCommandsTest, ModalWindowsDisableTheMainWindowAndEnableItAfterAFailure) {
  mail::ThunderbirdMail* mail = MakeMail("details@example", 1);
  core_->SetDetailsMail(mail);
  // The details and WHOIS windows run over the status report, with a cached domain.
  ASSERT_NO_FATAL_FAILURE(ShowStatusReport(mail));
  // The document is declared ISO-8859-1, so the u umlaut is the single byte FC. The literal is
  // split after it because the "c" that follows is a hex digit and would join the escape.
  const char kDocument[] =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<advancedinfo>\n\t<domain>\n"
      "\t\t<name>b\xFC" "cher.example</name>\n<plainresponse><![CDATA[raw]]></plainresponse>\n"
      "\t</domain>\n</advancedinfo>";
  ASSERT_EQ(storage::kCacheDone, core_->GetCheckEngine().AddDomain("b\xFC" "cher.example",
                                                                   kDocument, "DE", 0, 0, true,
                                                                   false));
  bool disabledInside = false;
  // Scripts the next modal window in two steps: the first looks at the main window and the entry
  // depth while the modal loop runs, the second presses the named button to end the loop. Without
  // the press the Show call would not return.
  auto inside = [&](const char* close) {
    quorvane_stand_in::ModalStep check;
    check.kind = quorvane_stand_in::ModalStep::Kind::kCall;
    check.call = [&] {
      disabledInside = !IsWindowEnabled(main_window_);
      // The command paths count their entries while the window runs.
      EXPECT_EQ(1, core_->GetEntryDepth());
    };
    quorvane_stand_in::ModalStep press;
    press.kind = quorvane_stand_in::ModalStep::Kind::kPress;
    press.name = close;
    Library().SetModalScript({check, press});
  };
  // The script has to be in place before the window opens, since ShowEmailDetails returns only
  // after the window has closed.
  inside("close");
  EXPECT_TRUE(core_->ShowEmailDetails());
  EXPECT_TRUE(disabledInside);
  EXPECT_TRUE(IsWindowEnabled(main_window_));
  // Reset so that the WHOIS window has to prove the disabling itself and not pass on the result of
  // the details window.
  disabledInside = false;
  inside("ok");
  EXPECT_TRUE(core_->ShowWhois("b\xFC" "cher.example"));
  EXPECT_TRUE(disabledInside);
  EXPECT_TRUE(IsWindowEnabled(main_window_));
  EXPECT_EQ(0, core_->GetEntryDepth());
  // The domain widened with the ANSI code page of the cache keys.
  const auto domains = LibraryCalls("Whois", "SetDomain");
  ASSERT_EQ(1u, domains.size());
  EXPECT_NE(std::string::npos, domains[0].find("SetDomain \"b\\u00FCcher.example\"")) << domains[0];
  // A library that fails: false, and the main window enabled again.
  Library().SetFault("Factory.CreateEmailDetails", quorvane_stand_in::Fault::kThrow);
  EXPECT_FALSE(core_->ShowEmailDetails());
  EXPECT_TRUE(IsWindowEnabled(main_window_));
  // The fault is removed first, so that the refusals below come from the missing domain, the
  // missing row and the missing mail.
  Library().ClearFaults();
  EXPECT_FALSE(core_->ShowWhois(nullptr)) << "no domain";
  EXPECT_FALSE(core_->ShowWhois("")) << "empty domain";
  EXPECT_FALSE(core_->ShowWhois("unknown.example")) << "no cached row";
  // The single call is the successful window above; the three refused requests must not have
  // opened another.
  EXPECT_EQ(1u, LibraryCalls("Whois", "RunModal").size()) << "no further WHOIS window";
  core_->SetDetailsMail(nullptr);
  EXPECT_FALSE(core_->ShowEmailDetails()) << "no details mail";
  mail->Release();
}

TEST_F(CoreCommandsTest, StatusCommandClosesReportWindowsAndSetsTheButton) {
  struct Case {
    const char* what;
    uint16_t status;
    bool handled;
  } cases[] = {
      {"status 7", 7, true}, {"status 0", 0, true}, {"above 7 is ignored", 8, false},
  };
  for (const Case& c : cases) {
    core_->Clear();
    // A message window on screen, which the report windows' close takes with it.
    ASSERT_TRUE(Reports().ShowMessage(L"Information", L"shown", 0, 0));
    // Cleared after the message window is shown, so that only calls caused by the status command
    // are counted.
    Library().ClearLog();
    const int passedOn = g_passed_on;
    core_->PostStatus(c.status);
    DrainCommands();
    // Status 8 must leave no button change and no closed window, while 7, the highest status
    // handled, gives exactly one of each.
    EXPECT_EQ(c.handled ? std::vector<std::wstring>{std::to_wstring(c.status)}
                        : std::vector<std::wstring>{},
              core_->Arguments("ChangeStatusButton"))
        << c.what;
    EXPECT_EQ(c.handled ? 1u : 0u, LibraryCalls("MessageWindow", "Close").size()) << c.what;
    EXPECT_EQ(passedOn + 1, g_passed_on) << c.what << ": passed on all the same";
  }
}

TEST_F(CoreCommandsTest, ShowReportCommand) {
  // 0 is the report-mail id: the status report; not passed on.
  const int passedOn = g_passed_on;
  core_->PostShowReport(0);
  DrainCommands();
  EXPECT_EQ(1, core_->Count("RequestStatusReport"));
  EXPECT_EQ(passedOn, g_passed_on);
  // Another id: the previous run's summary, here none: error 50.
  core_->PostShowReport(3);
  DrainCommands();
  EXPECT_TRUE(ShownSummaries().empty());
  // With no finished run there is nothing to summarise, so the command ends in one error box and
  // not in an empty summary.
  ASSERT_EQ(1u, g_boxes.size());
  mail::ThunderbirdMail* mail = MakeMail("report@example", 4);
  mail->SetRating(1);
  core_->AddMailToRun();
  OnWorkerThread([&] { core_->OnMailChecked(mail); });
  // The run has to end before the next request, because the command shows the previous run and not
  // the one still counting.
  FinishRun();
  core_->PostShowReport(3);
  DrainCommands();
  // The list was empty before this run, so the two entries cover the run's end and the command
  // that follows it.
  EXPECT_EQ(2u, ShownSummaries().size());
  mail->Release();
}

TEST_F(CoreCommandsTest, MassMoveOfThePreviousRun) {
  // Keys and ratings pair by index. 12 and 7 are rated 1 and are moved; -1 is rated 1 but is no
  // usable key; 9 is rated 0. That leaves "_12_7_", in the order the mails were checked.
  const int32_t keys[] = {12, 7, -1, 9};
  const mail::MailRating ratings[] = {1, 1, 1, 0};
  for (int i = 0; i < 4; ++i) {
    mail::ThunderbirdMail* mail = MakeMail("move" + std::to_string(i) + "@example", keys[i]);
    mail->SetRating(ratings[i]);
    core_->AddMailToRun();
    OnWorkerThread([&] { core_->OnMailChecked(mail); });
    // The test gives up its reference before the run ends, so the move list cannot depend on the
    // test keeping the mail alive.
    mail->Release();
  }
  FinishRun();
  EXPECT_TRUE(core_->RequestMassMove());
  DrainCommands();
  EXPECT_EQ(std::vector<std::wstring>{L"_12_7_"}, core_->Arguments("MassMoveToPhishingFolder"));
}

TEST_F(CoreCommandsTest, CommandsWithoutRecordDoNothingBetweenGenuineOnes) {
  // Genuine commands from the worker and the report windows, and bare ones between them:
  // from another thread, from another process, and the mail client's own with lParam 0.
  core_->PostStatus(2);
  OnWorkerThread([this] {
    PostMessageW(command_window_, WM_COMMAND, MakeHostCommandParam(kHostDeleteMail, 0), 0);
  });
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring probe = program;
  probe = probe.substr(0, probe.find_last_of(L'\\') + 1) + L"post_command_probe.exe";
  // The probe gets its own quoted path, then the window handle, the command parameter and lParam 0
  // as decimal text. A window handle may be passed this way because it is valid across processes.
  std::wstring commandLine = L"\"" + probe + L"\" " +
                             std::to_wstring(reinterpret_cast<uintptr_t>(command_window_)) + L" " +
                             std::to_wstring(MakeHostCommandParam(kHostMassMove, 0)) + L" 0";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  ASSERT_TRUE(CreateProcessW(probe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process));
  base::ScopedKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
  // Waiting for the probe to end puts its message in the queue before the genuine rating request
  // below, which keeps the bare commands between genuine ones.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 30000));
  // Starts at 1 so that a failed query of the exit code does not pass for success.
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(0u, exitCode) << "the other process's post";
  PostBare(kHostRateAsk, 0);
  EXPECT_TRUE(core_->RequestRating(1));
  PostBare(kHostShowReport, 0);
  core_->PostStatus(3);
  DrainCommands();
  EXPECT_TRUE(PumpUntil([&] { return core_->Count("ChangeStatusButton") == 2; }));
  std::vector<std::string> ran;
  // Keeps the operations that any of the posted commands could cause, in the order they ran. The
  // bare ones would show up as a deletion, a mass move, a second rating or a status report.
  for (const HostOperation& operation : core_->Operations())
    if (operation.name == "ChangeStatusButton" || operation.name == "RateCurrentMail" ||
        operation.name == "DeleteCurrentMail" || operation.name == "MassMoveToPhishingFolder" ||
        operation.name == "RequestStatusReport")
      ran.push_back(operation.name + " " +
                    std::string(operation.argument.begin(), operation.argument.end()));
  EXPECT_EQ((std::vector<std::string>{"ChangeStatusButton 2", "RateCurrentMail 1",
                                      "ChangeStatusButton 3"}),
            ran);
}

TEST_F(CoreCommandsTest, NothingIsPostedWithoutCommandWindow) {
  Detach();
  EXPECT_FALSE(core_->PostHostCommand(kHostStatus, 1));
  EXPECT_FALSE(core_->RequestRating(0));
  MSG message;
  // PostMessageW with a null window posts to the calling thread's own queue. Peeking without a
  // window filter sees such messages too, so a forgotten check for the command window would show
  // here.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
      << "PostMessage(NULL) would reach this thread";
  // A run's end before attaching is not processed.
  OnWorkerThread([this] { core_->OnRunFinished(); });
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
}

TEST_F(CoreCommandsTest, OtherMessagesAndIdsArePassedOn) {
  const int passedOn = g_passed_on;
  // Sent and not posted, so both messages are handled before the count is compared. The first has
  // an id that is no host command; the second has a host id, but its lParam of 1 rules it out.
  SendMessageW(command_window_, WM_COMMAND, MakeHostCommandParam(100, 0), 0);
  SendMessageW(command_window_, WM_COMMAND, MakeHostCommandParam(kHostRateAsk, 0), 1);
  EXPECT_EQ(passedOn + 2, g_passed_on);
  EXPECT_FALSE(IsHostCommand(MakeHostCommandParam(kHostRateAsk, 0), 1));
  // The argument plays no part in recognising a command: 9 is accepted as readily as 0.
  EXPECT_TRUE(IsHostCommand(MakeHostCommandParam(kHostShowReport, 9), 0));
  EXPECT_EQ(0, core_->Count("RateCurrentMail"));
}

TEST_F(CoreCommandsTest, ShowMessageWithLoadedAndMissingTexts) {
  EXPECT_TRUE(core_->ShowMessage(422, 124, PluginCore::kMessageInformation, -1));
  // Neither id has a text. The window is shown all the same, with fixed English wording, and false
  // reports that the texts were missing; hence the two Show calls expected below.
  EXPECT_FALSE(core_->ShowMessage(60000, 60001, PluginCore::kMessageWarning, -1));
  const auto calls = LibraryCalls("MessageWindow", "Show");
  ASSERT_EQ(2u, calls.size());
  EXPECT_NE(std::string::npos, calls[0].find(" Show 0 \"")) << calls[0];
  EXPECT_NE(std::string::npos, calls[0].find("\" \"Information\"")) << calls[0];
  EXPECT_NE(std::string::npos,
            calls[1].find(" Show 1 \"Can not open ERROR message!\" \"ERROR! (can not load title)\""))
      << calls[1];
  // A message window that does not show.
  Library().SetFault("MessageWindow.Show", quorvane_stand_in::Fault::kThrow);
  EXPECT_FALSE(core_->ShowMessage(422, 124, PluginCore::kMessageStatus, -1));
  EXPECT_FALSE(core_->ShowMessage(L"t", L"x", PluginCore::kMessageStatus, -1));
  Library().ClearFaults();
}

TEST_F(CoreCommandsTest, ErrorReportClosesTheReportWindowsThroughTheCore) {
  // A message window and a run summary on screen: the message closes, the summary stays.
  ASSERT_TRUE(Reports().ShowMessage(L"Information", L"shown", 0, 0));
  windows::RunSummary summary;
  ASSERT_TRUE(Reports().ShowSummary(&summary, 0));
  // Drops the calls that put the two windows on screen, so the counts below hold only what the
  // error report caused.
  Library().ClearLog();
  EXPECT_TRUE(base::ReportError(50, base::kOperationOther));
  EXPECT_EQ(1u, LibraryCalls("MessageWindow", "Close").size());
  EXPECT_TRUE(LibraryCalls("RunSummary", "Close").empty());
  EXPECT_TRUE(Reports().IsSummaryShown());
}

}  // namespace
}  // namespace testing
}  // namespace host

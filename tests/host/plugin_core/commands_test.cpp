// The report commands, the HostCommands and what the command window does with them, and the
// core's message window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/base/ansi_text.h"
#include "foundation/base/scoped_handle.h"
#include "foundation/messages/error_report.h"
#include "tests/host/plugin_core/plugin_core_test_support.h"

namespace host {
namespace testing {
namespace {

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
  for (const Case& c : cases) {
    core_->Clear();
    EXPECT_TRUE(core_->RequestRating(c.rate)) << c.what;
    DrainCommands();
    EXPECT_EQ(std::vector<std::wstring>{c.rated}, core_->Arguments("RateCurrentMail")) << c.what;
  }
  EXPECT_TRUE(core_->RequestDelete());
  DrainCommands();
  EXPECT_EQ(1, core_->Count("DeleteCurrentMail"));
}

TEST_F(CoreCommandsTest, RequestsDroppedWhileTheMainWindowIsDisabled) {
  EnableWindow(main_window_, FALSE);
  EXPECT_FALSE(core_->RequestRating(1));
  EXPECT_FALSE(core_->RequestDelete());
  mail::ThunderbirdMail* mail = MakeMail("details@example", 1);
  core_->SetDetailsMail(mail);
  EXPECT_FALSE(core_->ShowEmailDetails());
  EXPECT_FALSE(core_->ShowWhois("example.com"));
  DrainCommands();
  EXPECT_EQ(0, core_->Count("RateCurrentMail"));
  EXPECT_EQ(0, core_->Count("DeleteCurrentMail"));
  EXPECT_TRUE(Reports().Calls("ShowEmailDetails").empty());
  EXPECT_TRUE(Reports().Calls("ShowWhois").empty());
  EnableWindow(main_window_, TRUE);
  mail->Release();
}

TEST_F(CoreCommandsTest, ModalWindowsDisableTheMainWindowAndEnableItAfterAThrow) {
  mail::ThunderbirdMail* mail = MakeMail("details@example", 1);
  core_->SetDetailsMail(mail);
  bool disabledInside = false;
  Reports().inside_modal = [&] {
    disabledInside = !IsWindowEnabled(main_window_);
    // The command paths count their entries while the window runs.
    EXPECT_EQ(1, core_->GetEntryDepth());
  };
  Reports().throw_in_modal = true;
  EXPECT_FALSE(core_->ShowEmailDetails());
  EXPECT_TRUE(disabledInside);
  EXPECT_TRUE(IsWindowEnabled(main_window_));
  disabledInside = false;
  EXPECT_FALSE(core_->ShowWhois("b\xFC" "cher.example"));
  EXPECT_TRUE(disabledInside);
  EXPECT_TRUE(IsWindowEnabled(main_window_));
  EXPECT_EQ(0, core_->GetEntryDepth());
  Reports().throw_in_modal = false;
  EXPECT_TRUE(core_->ShowEmailDetails());
  ASSERT_EQ(2u, Reports().Calls("ShowEmailDetails").size());
  EXPECT_EQ(L"<details@example>", Reports().Calls("ShowEmailDetails")[0].arguments);
  // The domain widened with the ANSI code page of the cache keys.
  ASSERT_EQ(1u, Reports().Calls("ShowWhois").size());
  EXPECT_EQ(std::wstring(base::WidenAnsiText("b\xFC" "cher.example", -1).GetString()),
            Reports().Calls("ShowWhois")[0].arguments);
  EXPECT_FALSE(core_->ShowWhois(nullptr)) << "no domain";
  EXPECT_FALSE(core_->ShowWhois("")) << "empty domain";
  EXPECT_EQ(1u, Reports().Calls("ShowWhois").size());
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
    Reports().ClearCalls();
    const int passedOn = g_passed_on;
    core_->PostStatus(c.status);
    DrainCommands();
    EXPECT_EQ(c.handled ? std::vector<std::wstring>{std::to_wstring(c.status)}
                        : std::vector<std::wstring>{},
              core_->Arguments("ChangeStatusButton"))
        << c.what;
    EXPECT_EQ(c.handled ? 1u : 0u, Reports().Calls("CloseWindows").size()) << c.what;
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
  EXPECT_TRUE(Reports().Calls("ShowSummary").empty());
  ASSERT_EQ(1u, g_boxes.size());
  mail::ThunderbirdMail* mail = MakeMail("report@example", 4);
  mail->SetRating(1);
  core_->AddMailToRun();
  OnWorkerThread([&] { core_->OnMailChecked(mail); });
  FinishRun();
  core_->PostShowReport(3);
  DrainCommands();
  EXPECT_EQ(2u, Reports().Calls("ShowSummary").size());
  mail->Release();
}

TEST_F(CoreCommandsTest, MassMoveOfThePreviousRun) {
  const int32_t keys[] = {12, 7, -1, 9};
  const mail::MailRating ratings[] = {1, 1, 1, 0};
  for (int i = 0; i < 4; ++i) {
    mail::ThunderbirdMail* mail = MakeMail("move" + std::to_string(i) + "@example", keys[i]);
    mail->SetRating(ratings[i]);
    core_->AddMailToRun();
    OnWorkerThread([&] { core_->OnMailChecked(mail); });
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
  std::wstring commandLine = L"\"" + probe + L"\" " +
                             std::to_wstring(reinterpret_cast<uintptr_t>(command_window_)) + L" " +
                             std::to_wstring(MakeHostCommandParam(kHostMassMove, 0)) + L" 0";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(probe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process));
  base::ScopedKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 30000));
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
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
      << "PostMessage(NULL) would reach this thread";
  // A run's end before attaching is not processed.
  OnWorkerThread([this] { core_->OnRunFinished(); });
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
}

TEST_F(CoreCommandsTest, OtherMessagesAndIdsArePassedOn) {
  const int passedOn = g_passed_on;
  SendMessageW(command_window_, WM_COMMAND, MakeHostCommandParam(100, 0), 0);
  SendMessageW(command_window_, WM_COMMAND, MakeHostCommandParam(kHostRateAsk, 0), 1);
  EXPECT_EQ(passedOn + 2, g_passed_on);
  EXPECT_FALSE(IsHostCommand(MakeHostCommandParam(kHostRateAsk, 0), 1));
  EXPECT_TRUE(IsHostCommand(MakeHostCommandParam(kHostShowReport, 9), 0));
  EXPECT_EQ(0, core_->Count("RateCurrentMail"));
}

TEST_F(CoreCommandsTest, ShowMessageWithLoadedAndMissingTexts) {
  EXPECT_TRUE(core_->ShowMessage(422, 124, PluginCore::kMessageInformation, -1));
  EXPECT_FALSE(core_->ShowMessage(60000, 60001, PluginCore::kMessageWarning, -1));
  const auto calls = Reports().Calls("ShowMessage");
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(0u, calls[0].arguments.find(L"Information|"));
  EXPECT_EQ(L"ERROR! (can not load title)|Can not open ERROR message!|1", calls[1].arguments);
  Reports().show_message_answer = false;
  EXPECT_FALSE(core_->ShowMessage(422, 124, PluginCore::kMessageStatus, -1));
  EXPECT_TRUE(core_->ShowMessage(L"t", L"x", PluginCore::kMessageStatus, -1) == false);
}

TEST_F(CoreCommandsTest, ErrorReportClosesTheReportWindowsThroughTheCore) {
  Reports().ClearCalls();
  EXPECT_TRUE(base::ReportError(50, base::kOperationOther));
  ASSERT_EQ(1u, Reports().Calls("CloseWindows").size());
  EXPECT_EQ(L"false", Reports().Calls("CloseWindows")[0].arguments);
}

}  // namespace
}  // namespace testing
}  // namespace host

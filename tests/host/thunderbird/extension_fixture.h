// The component's test bench: the stand-in "xpcom.dll" with a recording service manager and
// observer service (the script side's observers), message boxes answered and recorded, a
// database file of each test's own, and the mail client's windows (main window, a pane and the
// 3050-pixel command window whose own procedure counts what reaches it), and the stand-in report
// library "Quorvane.dll" that the component's report manager loads, read through its control.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "host/thunderbird/baitward_thunderbird_extension.h"
#include "tests/support/report_library/report_library_stand_in.h"
#include "tests/support/xpcom_stub/recording_services.h"

namespace host {
namespace testing {

// Headers and an HTML body of a mail; without id the headers carry no Message-ID.
std::string MailHeaders(const std::string& id);
std::string MailBody(const std::vector<std::string>& hosts = {});

// Steps of a modal window's script: a call inside its loop, a press of one of its buttons.
quorvane_stand_in::ModalStep ModalCall(std::function<void()> call);
quorvane_stand_in::ModalStep ModalPress(const std::string& button);

// Dispatches messages until done() or the deadline; false when it ran out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
void PumpFor(DWORD ms);

// What reached the command window's own procedure.
extern int g_commands_passed_on;
extern int g_command_window_messages;

class ExtensionTest : public ::testing::Test {
 public:
  // The message-box seam: records the text, answers box_answer_.
  int RecordBox(const wchar_t* text) {
    boxes_.push_back(text ? text : L"");
    if (on_box_) on_box_();
    return box_answer_;
  }

 protected:
  void SetUp() override;
  void TearDown() override;

  // A new component on the test's database with the fixture's reference.
  void MakeComponent();
  // The component's last reference goes (the fixture's).
  void ReleaseComponent();
  // The mail client's windows, then the start-up timer's attach (pumped).
  void MakeHostWindows();
  void AttachComponent();
  // A completed cached result of the mail with that Message-ID.
  void SeedCachedMail(const std::string& id, int rating);

  // Message boxes shown (their texts) and the answer the next ones get.
  std::vector<std::wstring> boxes_;
  int box_answer_ = IDNO;
  // Runs while a box is open.
  std::function<void()> on_box_;
  // The texts the error report shows for a code, found by calling it here.
  std::wstring ErrorReportText(int code, int operation);

  std::vector<std::wstring> TopicData(const std::string& topic) const {
    return observers_.DataOf(topic);
  }
  windows::ReportManager& Reports() { return component_->GetReportManager(); }
  // The stand-in report library and its log lines of one operation of a kind of object
  // ("StatusReport", "Show"): "<object> <operation> <arguments>".
  quorvane_stand_in::QuorvaneControl& Library() { return library_->Control(); }
  std::vector<std::string> LibraryCalls(const std::string& kind, const std::string& operation) {
    return library_->Calls(kind, operation);
  }
  // A status report of a mail on screen (the fixture's mail, released in TearDown).
  void ShowStatusReport();
  // How often the status report was filled with a mail (each show that reached the library,
  // also of a report already on screen).
  int StatusReportFills();
  // Whether the newest window of a kind ("StatusReport", "MessageWindow") is on screen.
  bool IsShown(const std::string& kind);
  std::wstring LoadTextOf(uint32_t id);

  std::string database_file_;
  std::unique_ptr<quorvane_stand_in::ReportLibraryStandIn> library_;
  mail::MailItem* report_mail_ = nullptr;
  RecordingObserverService observers_;
  RecordingServiceManager manager_{&observers_};
  BaitwardThunderbirdExtension* component_ = nullptr;
  HWND main_window_ = nullptr;
  HWND pane_ = nullptr;
  HWND command_window_ = nullptr;
  // The script side's answer to "baitward:getPhishingCount".
  int32_t folder_count_ = 0;
};

}  // namespace testing
}  // namespace host

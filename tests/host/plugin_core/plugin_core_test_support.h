// The plug-in core's test bench: a recording host (a PluginCore whose host operations log what
// they were asked, with the calling thread), a fixture that builds it on a database file of its
// own with the real check engine, attaches it to windows of its own (a main window, a command
// window whose procedure hands WM_COMMAND to the core, the progress control), answers message
// boxes, and a helper that runs listener calls on a thread of their own, as the worker does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "host/plugin_core/plugin_core.h"
#include "mail/mail_item/thunderbird_mail.h"
#include "tests/support/cache_files/cache_files.h"
#include "tests/support/report_library/report_library_stand_in.h"

namespace host {
namespace testing {

struct HostOperation {
  std::string name;
  std::wstring argument;
  DWORD thread;
};

class RecordingHost : public PluginCore {
 public:
  explicit RecordingHost(const char* databaseFileName);
  ~RecordingHost() override;

  bool InitHost() override;
  void ChangeStatusButton(uint32_t status) override;
  void PostStatus(uint32_t status) override;
  void MassMoveToPhishingFolder(ResultList** list) override;
  int32_t GetPhishingCount() override;
  void InitToolbarStrings() override;
  bool RateCurrentMail(int32_t rate) override;
  bool DeleteCurrentMail() override;
  void RequestStatusReport() override;
  void PostShowReport(uint32_t mailId) override;
  void SetStopButton(bool on) override;
  // The mass move is recorded with whether the worker still ran, then asked of the core.
  bool RequestMassMove() override;

  // Listener calls are recorded too, then handed to the core.
  void OnMailChecked(mail::MailItem* mail) override;
  void OnMailCheckFailed(mail::MailItem* mail, int32_t code) override;
  void OnMailProgress(mail::MailItem* mail, int32_t step) override;
  void OnRunFinished() override;

  std::vector<HostOperation> Operations() const;
  std::vector<std::wstring> Arguments(const std::string& name) const;
  int Count(const std::string& name) const;
  void Clear();
  // Signalled after every OnRunFinished (manual reset off: one wake per call).
  HANDLE RunFinishedEvent() const { return run_finished_.get(); }
  // Runs inside RateCurrentMail, after it was recorded.
  std::function<void(int32_t)> on_rate;
  bool init_host_answer = true;

  using PluginCore::SetDatabaseFileName;

 private:
  void Record(const char* name, std::wstring argument);

  mutable std::mutex lock_;
  std::vector<HostOperation> operations_;
  std::shared_ptr<void> run_finished_;
};

// The Message-ID "<id>" mail with one link per host given (http://host/), key and rating set.
// The caller owns the one reference.
mail::ThunderbirdMail* MakeMail(const std::string& id, int32_t key,
                                const std::vector<std::string>& hosts = {});

// Runs work on a new thread and waits for it to end.
void OnWorkerThread(const std::function<void()>& work);

// Dispatches messages until done() or the deadline; false when it ran out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

using ::storage::testing::CacheFilePath;
using ::storage::testing::DeleteCacheFile;

// Message boxes shown while a fixture lives (their texts), each answered with g_box_answer;
// WM_COMMAND messages the command window passed on to its previous procedure. User-interface
// thread only.
extern std::vector<std::wstring> g_boxes;
extern int g_box_answer;
extern int g_passed_on;

class PluginCoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Shuts the core down (once; TearDown does it otherwise).
  void ShutdownCore();
  // Writes stored totals (phishing, possibly, clean, manual) into the test's database file
  // before the core opens it.
  void SeedStats(int phishing, int possibly, int clean, int manual);
  // Initialises the core (the worker's first run end is awaited).
  void InitCore();
  // Main window, command window and progress control.
  void Attach();
  void Detach();
  // Posts a run's end as the worker does and handles it.
  void FinishRun();
  // Dispatches until the command queue is empty.
  void DrainCommands();
  windows::ReportManager& Reports() { return core_->GetReportManager(); }
  // The stand-in report library that the core's report manager loads.
  quorvane_stand_in::QuorvaneControl& Library() { return library_->Control(); }
  // The library's log lines of one operation of every object of a kind ("RunSummary",
  // "SetHeadline"): "<object> <operation> <arguments>".
  std::vector<std::string> LibraryCalls(const std::string& kind, const std::string& operation);
  // Each run summary shown: "headline|count label" for the four rows and the error row,
  // "|close text|note" (ASCII texts), in the order they were shown.
  std::vector<std::wstring> ShownSummaries();
  // Shows the status report of a mail (over which the details and WHOIS windows run).
  void ShowStatusReport(mail::MailItem* mail);
  windows::PhishingProgressBar* Progress() { return core_->GetProgressBar(); }

  std::string database_file_;
  std::unique_ptr<quorvane_stand_in::ReportLibraryStandIn> library_;
  std::unique_ptr<RecordingHost> core_;
  HWND main_window_ = nullptr;
  HWND command_window_ = nullptr;
  DWORD ui_thread_ = 0;
  bool shut_down_ = false;
};

// A core initialised and attached.
class AttachedCoreTest : public PluginCoreTest {
 protected:
  void SetUp() override {
    PluginCoreTest::SetUp();
    InitCore();
    Attach();
  }
};

}  // namespace testing
}  // namespace host

// The host-independent heart of the plug-in: it owns the check engine and the report manager,
// keeps the results and counters of the check runs, receives the worker's reports (its first
// base, CheckListener) and the report windows' commands (its second base, ReportCommands), and
// reaches the mail client only through the eleven pure host operations that the host class
// implements. Slots: the six CheckListener operations, then the host operations in the order
// below, then the destructor.
//
// Threads: the listener operations run on the check worker; PostStatus, PostHostCommand and
// PostShowReport may run on any thread; everything else runs on the user-interface thread. The
// worker reaches windows only by posting HostCommands and by invalidating the progress control
// (its handle read under the counters lock, the call made after it); it never waits for the
// user-interface thread and never holds two of the core's locks at once.
//
// Locks, outermost first: awaited-id, shown-mail, lists, counters; then the engine's (cache
// database, job queue) and the report manager's; the command queue's lock is innermost of all.
// Each is re-entrant for its thread, which nested work on the user-interface thread (modal
// loops, topics) relies on. The counters lock also guards the progress control's pointer and
// numbers; the control's paint takes it, and no thread waits for the user-interface thread
// while it holds it.
//
// Life: constructed and initialised by the host class; attached by the host (main window,
// command window, progress control); Shutdown stops the worker before anything it uses goes;
// the destructor clears the process-wide pointer and the hooks before the members go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/check_engine/check_engine.h"
#include "engine/check_engine/check_listener.h"
#include "foundation/base/locks.h"
#include "foundation/base/platform.h"
#include "foundation/base/resource_module.h"
#include "host/plugin_core/check_result.h"
#include "host/plugin_core/host_command.h"
#include "host/plugin_core/host_command_queue.h"
#include "host/plugin_core/report_commands.h"
#include "mail/mail_item/mail_item.h"
#include "windows/progress/phishing_progress_bar.h"
#include "windows/reports/report_manager.h"
#include "windows/reports/run_summary.h"

namespace host {

class PluginCore : public engine::CheckListener, public ReportCommands {
 public:
  static constexpr char kDatabaseFileName[] = "BaitwardTB.db";
  static constexpr uint32_t kSelectionTimerEventId = 21;

  // Kinds of ShowMessage.
  enum MessageKind : int32_t { kMessageInformation = 0, kMessageWarning = 1, kMessageStatus = 2 };

  PluginCore();
  PluginCore(const PluginCore&) = delete;
  PluginCore& operator=(const PluginCore&) = delete;

  // Once, from the host class's constructor; the result of InitHost. Never throws.
  bool Init();
  // Once, from the host class's destruction, after the host detached.
  void Shutdown();
  // The user chose another language (user-interface thread).
  void SetLanguage(uint16_t langId);

  // CheckListener, on the worker thread.
  void OnMailChecked(mail::MailItem* mail) override;
  void OnMailCheckFailed(mail::MailItem* mail, int32_t code) override;
  void OnMailProgress(mail::MailItem* mail, int32_t step) override;
  void OnRunFinished() override;
  void OnThreadStart() override;
  void OnThreadStop() override;

  // Host operations, implemented by the host class.
  virtual bool InitHost() = 0;
  virtual void ChangeStatusButton(uint32_t status) = 0;
  // Any thread: posts HostCommand 721 (PostHostCommand).
  virtual void PostStatus(uint32_t status) = 0;
  virtual void MassMoveToPhishingFolder(ResultList** list) = 0;
  virtual int32_t GetPhishingCount() = 0;
  virtual void InitToolbarStrings() = 0;
  // 1 Phishing, 0 Not Phishing, -1 ask.
  virtual bool RateCurrentMail(int32_t rate) = 0;
  virtual bool DeleteCurrentMail() = 0;
  virtual void RequestStatusReport() = 0;
  // Any thread: posts HostCommand 648.
  virtual void PostShowReport(uint32_t mailId) = 0;
  virtual void SetStopButton(bool on) = 0;

  virtual ~PluginCore();

  // ReportCommands, on the user-interface thread.
  bool RequestMassMove() override;
  bool OpenHelp() override;
  bool ShowEmailDetails() override;
  bool RequestDelete() override;
  bool RequestRating(int32_t rate) override;
  bool ShowWhois(const char* domain) override;

  // The command window's procedure hands every WM_COMMAND here. True when the message is to
  // go on to the window's previous procedure: everything but a 648 that ran its records.
  bool HandleHostCommand(WPARAM wParam, LPARAM lParam);
  // Any thread: queues {id, argument} and posts its message; false without a command window.
  bool PostHostCommand(uint16_t id, uint16_t argument);

  // Run end and summary (user-interface thread).
  void HandleRunFinished();
  bool ShowRunSummary();
  bool BuildReportSummary(const ResultList* list, windows::RunSummary* summary);

  // The report library's message window with texts from the string table; false unless both
  // texts loaded and the window showed. extra is passed through.
  bool ShowMessage(uint32_t titleId, uint32_t textId, int32_t kind, int32_t extra);
  bool ShowMessage(const wchar_t* title, const wchar_t* text, int32_t kind, int32_t extra);

  // For the host class: a mail joins the run (counters lock; progress maximum, redraw), or
  // leaves it again when it was not queued.
  void AddMailToRun();
  void RemoveMailFromRun();
  // The user's stop request; read at the run's end.
  void RequestStop() { stop_requested_ = true; }
  // A manual rating changed the mail from oldRating to newRating: the four counts follow
  // (never below 0), are stored without adding, and the progress control is redrawn. False
  // when the counts could not be stored (they stay changed in memory).
  bool CountManualRating(mail::MailRating oldRating, mail::MailRating newRating);
  // The four counts in memory (counters lock): what attaching shows.
  void GetRatingCounts(uint32_t* phishing, uint32_t* possibly, uint32_t* noPhishing,
                       uint32_t* manual);
  // The awaited Message-ID (awaited-id lock); null clears it.
  void SetAwaitedMessageId(const char* messageId);
  bool IsAwaitedMessageId(const char* messageId);
  // Kills the selection timer when it runs. The host requests the timer with the event id and
  // keeps the id the system gave in selection_timer_id_.
  void StopSelectionTimer();
  uint32_t GetSelectionTimerEventId() const { return selection_timer_event_id_; }

  // Attaching and detaching (user-interface thread).
  void SetMainWindow(HWND window) { main_window_ = window; }
  HWND GetMainWindow() const { return main_window_; }
  // NULL detaches: the queued commands are dropped.
  void SetCommandWindow(HWND window);
  HWND GetCommandWindow() { return command_queue_.GetWindow(); }
  // Publishes (or, with null, takes back and deletes) the progress control under the counters
  // lock.
  void SetProgressBar(std::unique_ptr<windows::PhishingProgressBar> progress);
  // The progress control on the user-interface thread (the only thread that changes it).
  windows::PhishingProgressBar* GetProgressBar() const { return progress_; }

  // The entry depth of HandleHostCommand and the report commands on the user-interface thread;
  // the host defers its destruction while it is above 0.
  int GetEntryDepth() const { return entry_depth_; }

  engine::CheckEngine& GetCheckEngine() { return check_engine_; }
  windows::ReportManager& GetReportManager() { return report_manager_; }
  base::ResourceModule* GetResources() { return &resources_; }
  base::CriticalSection* GetAwaitedIdLock() { return &awaited_id_lock_; }
  base::CriticalSection* GetShownMailLock() { return &shown_mail_lock_; }
  base::CriticalSection* GetListsLock() { return &lists_lock_; }
  base::CriticalSection* GetCountersLock() { return &counters_lock_; }

  // The shown and details mail (shown-mail lock). The setters take a new reference and release
  // the old one; null releases.
  mail::MailItem* GetShownMail() const { return shown_mail_; }
  mail::MailItem* GetDetailsMail() const { return details_mail_; }
  void SetShownMail(mail::MailItem* mail);
  void SetDetailsMail(mail::MailItem* mail);
  // The previous run's list (lists lock); null before the first run ended.
  ResultList* GetPreviousResults() { return previous_results_; }
  ResultList* GetCurrentResults() { return current_results_; }
  // Run counters (counters lock).
  uint32_t GetMailsInRun() const { return mails_in_run_; }
  uint32_t GetDone() const { return done_; }
  bool GetErrorInRun() const { return error_in_run_; }

 protected:
  // The database file Init opens; tests name a file of their own.
  void SetDatabaseFileName(const char* fileName) { database_file_name_ = fileName; }
  uint32_t selection_timer_id_ = 0;  // user-interface thread

 private:
  class EntryScope;
  // ReportError's code for a run summary that cannot be shown.
  static constexpr int kErrorSummaryUnavailable = 50;

  // Listener helpers (worker thread).
  void AddResult(mail::MailItem* mail, mail::MailRating rating, uint32_t checkFlags);
  void ShowProgress();
  // The counters lock is held: reads the stored counts when not read yet.
  void ReadCountsIfNeeded();
  void RunHostCommand(const HostCommandRecord& record);
  void HandleStatusCommand(uint16_t status);
  void HandleShowReportCommand(uint16_t mailId);
  bool RunModalWithMainWindowDisabled(bool (*show)(PluginCore* core, const void* argument),
                                      const void* argument);
  void LoadProgressTexts(windows::ProgressBarTexts* texts);
  // Under the shown-mail lock: *slot holds mail (one reference more), the old one is released.
  void ReplaceMail(mail::MailItem** slot, mail::MailItem* mail);

  bool stop_requested_ = false;
  base::CriticalSection lists_lock_;
  ResultList* current_results_ = nullptr;
  ResultList* previous_results_ = nullptr;
  windows::PhishingProgressBar* progress_ = nullptr;  // owned
  uint32_t mails_in_run_ = 0;
  uint32_t done_ = 0;
  uint32_t phishing_count_ = 0;
  uint32_t possibly_count_ = 0;
  uint32_t no_phishing_count_ = 0;
  uint32_t manual_count_ = 0;
  bool counts_read_ = false;  // the four counts hold the stored totals
  uint32_t selection_timer_event_id_ = kSelectionTimerEventId;
  bool error_in_run_ = false;
  uint16_t report_mail_id_ = 0;
  engine::CheckEngine check_engine_;
  windows::ReportManager report_manager_;
  base::ResourceModule resources_;
  HWND main_window_ = nullptr;
  mail::MailItem* shown_mail_ = nullptr;
  mail::MailItem* details_mail_ = nullptr;
  bool has_awaited_id_ = false;
  std::string awaited_message_id_;
  base::CriticalSection shown_mail_lock_;
  base::CriticalSection counters_lock_;
  base::CriticalSection awaited_id_lock_;
  HostCommandQueue command_queue_;
  const char* database_file_name_ = kDatabaseFileName;
  bool com_initialized_ = false;  // worker thread
  int entry_depth_ = 0;
};

// The process-wide core: set by Init, cleared by the destructor; every reader tests for NULL.
PluginCore* GetPluginCore();
// The core's main window and counters lock; NULL without a core.
HWND GetCoreMainWindow();
base::CriticalSection* GetCoreCountersLock();

}  // namespace host

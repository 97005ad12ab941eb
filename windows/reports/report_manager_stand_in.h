// A stand-in of the report manager for the plug-in core and its tests, until the bridge to the
// report library exists: every operation the core calls is recorded (operation, its texts and
// the calling thread) and answers what a test set. It mimics what the core relies on: the run
// summary stays open until CloseWindows(true) closes it, and that close asks the core's
// commands for the mass move, as a summary closed by the user does; ShowMessage shows nothing
// while a summary is open.
//
// Threads: the core calls it on the user-interface thread only; a call from another thread is
// recorded with its thread, so tests can tell. The record is kept under a lock of its own.
// Ownership: member of the plug-in core; keeps no pointer past Unload.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/base/locks.h"
#include "foundation/base/platform.h"
#include "foundation/base/resource_module.h"
#include "host/plugin_core/report_commands.h"
#include "mail/mail_item/mail_item.h"
#include "windows/reports/run_summary.h"

namespace storage {
class CacheDatabase;
}

namespace windows {

// One recorded call: the operation's name, its arguments as text, the calling thread.
struct ReportCall {
  std::string operation;
  std::wstring arguments;
  DWORD thread;
};

class ReportManagerStandIn {
 public:
  ReportManagerStandIn() = default;
  ReportManagerStandIn(const ReportManagerStandIn&) = delete;
  ReportManagerStandIn& operator=(const ReportManagerStandIn&) = delete;

  void SetCommands(host::ReportCommands* commands) {
    commands_ = commands;
    Record("SetCommands", commands ? L"set" : L"null");
  }
  void Init(storage::CacheDatabase* database, base::ResourceModule* resources,
            base::CriticalSection* shownMailLock) {
    database_ = database;
    resources_ = resources;
    shown_mail_lock_ = shownMailLock;
    Record("Init", L"");
  }
  bool CloseWindows(bool includingSummary) {
    Record("CloseWindows", includingSummary ? L"true" : L"false");
    if (includingSummary && summary_shown_) {
      summary_shown_ = false;
      if (commands_) commands_->RequestMassMove();
    }
    return true;
  }
  void Unload() {
    Record("Unload", L"");
    commands_ = nullptr;
  }
  void HideStatusReport() { Record("HideStatusReport", L""); }
  bool IsSummaryOpen() {
    Record("IsSummaryOpen", L"");
    return summary_shown_;
  }
  bool IsSummaryShown() {
    Record("IsSummaryShown", L"");
    return summary_shown_;
  }
  void OnLanguageChanged() {
    Record("OnLanguageChanged", resources_ ? std::to_wstring(resources_->GetLanguage()) : L"");
  }
  bool ShowSummary(RunSummary* summary, uint32_t) {
    std::wstring text;
    if (summary) {
      text = Text(summary->headline.get());
      for (int i = 0; i < RunSummary::kRowCount; ++i)
        text += L"|" + std::to_wstring(summary->counts[i]) + L" " + Text(summary->labels[i].get());
      text += L"|" + std::to_wstring(summary->errorCount) + L" " + Text(summary->errorLabel.get());
      text += L"|" + Text(summary->closeText.get()) + L"|" + Text(summary->note.get());
    }
    Record("ShowSummary", text);
    if (!show_summary_answer) return false;
    summary_shown_ = true;
    return true;
  }
  bool ShowMessage(const wchar_t* title, const wchar_t* text, int32_t kind, uint32_t) {
    Record("ShowMessage", Text(title) + L"|" + Text(text) + L"|" + std::to_wstring(kind));
    return !summary_shown_ && show_message_answer;
  }
  bool ShowEmailDetails(mail::MailItem* mail) {
    Record("ShowEmailDetails", mail && mail->GetMessageId()
                                   ? std::wstring(mail->GetMessageId(),
                                                  mail->GetMessageId() + std::strlen(mail->GetMessageId()))
                                   : L"");
    return RunModal();
  }
  bool ShowWhois(const wchar_t* domain) {
    Record("ShowWhois", Text(domain));
    return RunModal();
  }
  bool ShowStatusReport(mail::MailItem* mail) {
    Record("ShowStatusReport", mail ? L"mail" : L"");
    return show_status_report_answer;
  }
  bool ShowStatistics(int32_t phishingFolderCount) {
    Record("ShowStatistics", std::to_wstring(phishingFolderCount));
    return RunModal();
  }

  // What the stand-in answers and does; tests set them.
  bool show_summary_answer = true;
  bool show_message_answer = true;
  bool show_status_report_answer = true;
  bool throw_in_modal = false;
  // Runs at the start of every recorded call, with the operation's name.
  std::function<void(const char* operation)> on_call;
  // Runs inside the modal operations (details, WHOIS, statistics), as their loops would.
  std::function<void()> inside_modal;

  void SetSummaryShown(bool shown) { summary_shown_ = shown; }
  host::ReportCommands* GetCommands() const { return commands_; }
  storage::CacheDatabase* GetDatabase() const { return database_; }
  base::ResourceModule* GetResources() const { return resources_; }
  base::CriticalSection* GetShownMailLock() const { return shown_mail_lock_; }

  std::vector<ReportCall> Calls() const {
    std::lock_guard<std::mutex> hold(log_lock_);
    return calls_;
  }
  // The recorded calls of one operation.
  std::vector<ReportCall> Calls(const std::string& operation) const {
    std::vector<ReportCall> found;
    for (const ReportCall& call : Calls())
      if (call.operation == operation) found.push_back(call);
    return found;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> hold(log_lock_);
    calls_.clear();
  }

 private:
  static std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : L"<null>"; }
  void Record(const char* operation, std::wstring arguments) {
    if (on_call) on_call(operation);
    std::lock_guard<std::mutex> hold(log_lock_);
    calls_.push_back({operation, std::move(arguments), GetCurrentThreadId()});
  }
  bool RunModal() {
    if (inside_modal) inside_modal();
    if (throw_in_modal) throw std::runtime_error("report window failed");
    return true;
  }

  host::ReportCommands* commands_ = nullptr;
  storage::CacheDatabase* database_ = nullptr;
  base::ResourceModule* resources_ = nullptr;
  base::CriticalSection* shown_mail_lock_ = nullptr;
  bool summary_shown_ = false;
  mutable std::mutex log_lock_;
  std::vector<ReportCall> calls_;
};

}  // namespace windows

// The bridge between the plug-in core and the report library "Quorvane.dll": it loads the
// library from the component's folder, keeps the three long-lived windows (status report,
// message window, run summary), opens the three modal ones (e-mail details, WHOIS,
// statistics), fills them from the mail, the cache database and the string table, and receives
// every event of every report window. Requests that change mails go to the core's
// ReportCommands; help pages and links are opened here.
//
// Beside the class, at module level: the WHOIS library's country-name object (null until
// Init makes one) and the lock that guards it, made when the module loads. CountryName reads
// it under that lock on any thread.
//
// Threads: every operation and every event runs on the user-interface thread; the worker
// hands over to it first. ShowEmailDetails holds the core's shown-mail lock while it reads the
// mail, never during the modal loop. Every library call is guarded: what the library throws
// ends in the operation that called it, and nothing thrown here unwinds into the library.
//
// Ownership: a member of the plug-in core. The windows and the library are held from Init to
// Unload; the country-name object until the destructor. The commands, database, resources and
// lock are the core's and outlive the manager's use of them.
#pragma once

#include <cstdint>

#include "engine/check_engine/whois_library.h"
#include "engine/domain_info/owned_text.h"
#include "foundation/base/locks.h"
#include "foundation/base/platform.h"
#include "foundation/base/resource_module.h"
#include "host/plugin_core/report_commands.h"
#include "mail/mail_item/mail_item.h"
#include "windows/reports/report_event_bridges.h"
#include "windows/reports/report_library.h"
#include "windows/reports/run_summary.h"

namespace storage {
class CacheDatabase;
}

namespace windows {

class ReportManager : public ReportEventsBridge,
                      public EmailDetailsEventsBridge,
                      public WhoisEventsBridge,
                      public StatisticsEventsBridge {
 public:
  ReportManager();
  ~ReportManager();
  ReportManager(const ReportManager&) = delete;
  ReportManager& operator=(const ReportManager&) = delete;

  // The core calls SetCommands first, then Init.
  void SetCommands(host::ReportCommands* commands);
  // Stores the arguments, loads the library beside the component (its factory and the status
  // report) and makes the country names in the current language. A library that is missing
  // or fails leaves what was set before the failure.
  void Init(storage::CacheDatabase* database, base::ResourceModule* resources,
            base::CriticalSection* shownMailLock);
  // Releases the windows, the factory and the library, each once; the commands go too.
  void Unload();

  // Hides the status report, closes the message window and, with includingSummary, the run
  // summary (whose closing then moves the run's Phishing mails). Always true. While the user's
  // close of the status report is answered with the "close the details first" message, the
  // status report stays.
  bool CloseWindows(bool includingSummary);
  // The end of a check run: hides the status report unless a modal window runs from it, and
  // closes the message window.
  void HideStatusReport();
  bool IsSummaryShown() const { return summary_shown_ != 0; }
  bool IsSummaryOpen() const { return summary_shown_ != 0; }
  bool IsAnyWindowShown() const {
    return status_shown_ != 0 || message_shown_ != 0 || summary_shown_ != 0;
  }
  // What Init and SetCommands were given.
  host::ReportCommands* GetCommands() const { return commands_; }
  base::CriticalSection* GetShownMailLock() const { return shown_mail_lock_; }

  // The status report's fixed labels again, and new country names, in the new language.
  void OnLanguageChanged();

  // The status report of a mail: false while a run summary is shown, without the library or
  // when the library fails; true once the report is on screen, also when the mail's rating is
  // outside the table.
  bool ShowStatusReport(mail::MailItem* mail);
  // The fixed labels of the status report; false without the window or when it fails.
  bool SetStaticLabels();
  // The per-mail content; false for a rating outside the table or a failure on the way.
  bool FillStatusReport(mail::MailItem* mail);

  // The modal e-mail details of the status report's mail. It is shown only while the status
  // report is shown (and disabled meanwhile); otherwise it is built and released unseen.
  bool ShowEmailDetails(mail::MailItem* mail);
  // The modal WHOIS window of a cached domain; false without a row, for a null or empty domain
  // or one the ANSI code page cannot write. Disables nothing itself.
  bool ShowWhois(const wchar_t* domain);
  // The message window (kind 0 information, 1 warning, 2 status), replacing the one before;
  // false while a run summary is shown or when the window does not show.
  bool ShowMessage(const wchar_t* title, const wchar_t* text, int32_t kind, uint32_t ignored);
  // The run summary, replacing the one before (whose closing then moves nothing); false when
  // the new window does not show.
  bool ShowSummary(RunSummary* summary, uint32_t ignored);
  // The modal statistics window with the figures of the cache database.
  bool ShowStatistics(uint32_t phishingFolderCount);

  // The name of a country in the user's language: the code narrowed to the ANSI code page
  // goes to the country-name object, its 8-bit answer is widened the same way. Null for a
  // null code, without an object, or when the object knows no name.
  static engine::OwnedText CountryName(const wchar_t* code);

  // Where Init and OnLanguageChanged find the WHOIS library's session entry: the check
  // engine's by default. Tests name another (null: the default again); the object must live
  // while it is set. Returns the previous.
  struct WhoisEntry {
    engine::CreateWhoisSessionFunction entry;  // null: no WHOIS library
  };
  static const WhoisEntry* SetWhoisEntry(const WhoisEntry* entry);

 private:
  // ReportEvents.
  void StatusReportClosed(void* window) override;
  void ReportHelp(void* window) override;
  void WebSite(void* window) override;
  void LinkClicked(void* window, const wchar_t* url) override;
  void ReportWhoisRequested(void* window, const wchar_t* domain) override;
  void DetailsRequested(void* window) override;
  void DeleteRequested(void* window) override;
  void RatingRequested(void* window) override;
  void MessageClosed(void* window) override;
  void SummaryClosed(void* window) override;
  void StatusReportClosing(void* window, bool* cancel) override;
  // EmailDetailsEvents.
  void DetailsClosed(void* window) override;
  void DetailsRatePhishing(void* window) override;
  void DetailsRateNotPhishing(void* window) override;
  void DetailsHelp(void* window) override;
  void DetailsCloseRequested(void* window) override;
  void DetailsWhoisRequested(void* window, const wchar_t* domain) override;
  // WhoisEvents.
  void WhoisClosed(void* window) override;
  void WhoisHelp(void* window) override;
  void WhoisCloseRequested(void* window) override;
  // StatisticsEvents.
  void StatisticsClosed(void* window) override;
  void StatisticsHelp(void* window) override;

  void LoadLibraryAndFactory();
  // Makes the country-name object for the current language when there is none (replace:
  // releases the old one first).
  void MakeCountryNames(bool replace);
  // The status report enabled again after a modal window, and not busy.
  void EnableStatusReport();
  bool IsStatusWindow(const void* window) const;
  void FillDomainRecords(mail::LinkCollection* links);
  void AddStatusRows(mail::LinkCollection* links);
  uint32_t AddStatusDomainRow(mail::LinkDomain* domain);
  bool FillRating(mail::MailItem* mail);
  void FillEmailDetails(mail::MailItem* mail, EmailDetailsContent* content);

  host::ReportCommands* commands_ = nullptr;
  storage::CacheDatabase* database_ = nullptr;
  base::ResourceModule* resources_ = nullptr;
  ReportFactory* factory_ = nullptr;
  StatusReportWindow* status_window_ = nullptr;
  MessageWindow* message_window_ = nullptr;
  RunSummaryWindow* summary_window_ = nullptr;
  EmailDetailsWindow* whois_opener_ = nullptr;
  uint8_t status_shown_ = 0;
  uint8_t busy_ = 0;
  uint8_t message_shown_ = 0;
  uint8_t summary_shown_ = 0;
  uint8_t summary_rearm_ = 1;
  // Set while the user's close of the status report is answered with message 8211: the close
  // hook of that message must not hide the report that the answer keeps open.
  uint8_t keeping_status_report_ = 0;
  base::CriticalSection* shown_mail_lock_ = nullptr;
  HMODULE library_module_ = nullptr;
};

// Takes names over (null: none) and releases the object it replaces, under the country-name
// lock.
void SetCountryNames(engine::CountryNames* names);

}  // namespace windows

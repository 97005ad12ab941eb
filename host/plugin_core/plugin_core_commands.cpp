// The report windows' commands, the HostCommands handed to the command window and what that
// window does with them, and the core's message window.
#include <new>

#include "foundation/base/ansi_text.h"
#include "foundation/base/dcheck.h"
#include "foundation/messages/error_report.h"
#include "host/plugin_core/core_texts.h"
#include "host/plugin_core/plugin_core.h"
#include "windows/reports/open_help.h"


namespace host {

namespace {

constexpr wchar_t kMissingMessageText[] = L"Can not open ERROR message!";
constexpr wchar_t kMissingMessageTitle[] = L"ERROR! (can not load title)";

}  // namespace

// Counts the user-interface thread's entries into the core's command paths, so the host can
// defer its destruction until the outermost one ends.
class PluginCore::EntryScope {
 public:
  explicit EntryScope(PluginCore* core) : core_(core) { ++core_->entry_depth_; }
  ~EntryScope() {
    BAITWARD_DCHECK(core_->entry_depth_ > 0);
    --core_->entry_depth_;
  }
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;

 private:
  PluginCore* core_;
};

bool PluginCore::PostHostCommand(uint16_t id, uint16_t argument) {
  return command_queue_.Post(id, argument);
}

bool PluginCore::HandleHostCommand(WPARAM wParam, LPARAM lParam) {
  if (!IsHostCommand(wParam, lParam)) return true;
  EntryScope entry(this);
  bool ran = false;
  HostCommandRecord record;
  // Oldest first, one at a time: a record's work may open a modal loop in which the next
  // message takes the next record.
  while (command_queue_.Take(&record)) {
    ran = true;
    try {
      RunHostCommand(record);
    } catch (...) {
      // Nothing unwinds into the window procedure; the next record still runs.
    }
  }
  return !(ran && LOWORD(wParam) == kHostShowReport);
}

void PluginCore::RunHostCommand(const HostCommandRecord& record) {
  switch (record.id) {
    case kHostShowReport:
      HandleShowReportCommand(record.argument);
      break;
    case kHostStatus:
      HandleStatusCommand(record.argument);
      break;
    case kHostRatePhishing:
      (void)RateCurrentMail(1);
      break;
    case kHostRateNotPhishing:
      (void)RateCurrentMail(0);
      break;
    case kHostRateAsk:
      (void)RateCurrentMail(-1);
      break;
    case kHostDeleteMail:
      (void)DeleteCurrentMail();
      break;
    case kHostMassMove: {
      base::ScopedLock lists(&lists_lock_);
      MassMoveToPhishingFolder(&previous_results_);
      break;
    }
    case kHostRunFinished:
      HandleRunFinished();
      break;
    default:
      break;
  }
}

void PluginCore::HandleStatusCommand(uint16_t status) {
  if (status > kHighestHostStatus) return;
  (void)report_manager_.CloseWindows(false);
  if (status == mail::kRatingNotChecked) {
    StopSelectionTimer();
    // The awaited mail's check failed: a shown mail of that Message-ID still "being checked"
    // goes, so that asking for its status looks it up again instead of "Please wait."
    base::ScopedLock awaited(&awaited_id_lock_);
    base::ScopedLock shown(&shown_mail_lock_);
    if (shown_mail_ && shown_mail_->GetRating() == mail::kRatingBeingChecked &&
        has_awaited_id_ && shown_mail_->GetMessageId() &&
        awaited_message_id_ == shown_mail_->GetMessageId())
      SetShownMail(nullptr);
  }
  ChangeStatusButton(status);
}

void PluginCore::HandleShowReportCommand(uint16_t mailId) {
  base::ScopedLock awaited(&awaited_id_lock_);
  if (mailId == report_mail_id_) {
    RequestStatusReport();
    return;
  }
  windows::RunSummary summary;
  base::ScopedLock lists(&lists_lock_);
  if (BuildReportSummary(previous_results_, &summary))
    (void)report_manager_.ShowSummary(&summary, static_cast<uint32_t>(-1));
  else
    (void)base::ReportError(kErrorSummaryUnavailable, base::kOperationOther);
}

bool PluginCore::RequestMassMove() {
  EntryScope entry(this);
  return PostHostCommand(kHostMassMove, 0);
}

bool PluginCore::OpenHelp() {
  EntryScope entry(this);
  return windows::OpenHelp(windows::kHelpGeneral);
}

bool PluginCore::RunModalWithMainWindowDisabled(
    bool (*show)(PluginCore* core, const void* argument), const void* argument) {
  HWND mainWindow = main_window_;
  if (!mainWindow || !IsWindowEnabled(mainWindow)) return false;
  EnableWindow(mainWindow, FALSE);
  bool shown = false;
  try {
    shown = show(this, argument);
  } catch (...) {
    // A failing report window ends here; the main window is enabled again below.
  }
  EnableWindow(mainWindow, TRUE);
  SetForegroundWindow(mainWindow);
  return shown;
}

bool PluginCore::ShowEmailDetails() {
  EntryScope entry(this);
  mail::MailItem* mail;
  {
    base::ScopedLock shown(&shown_mail_lock_);
    mail = details_mail_;
    if (!mail) return false;
    // Held for the modal window: the details mail may be replaced while it runs.
    mail->AddRef();
  }
  const bool shown = RunModalWithMainWindowDisabled(
      [](PluginCore* core, const void* argument) {
        return core->report_manager_.ShowEmailDetails(
            const_cast<mail::MailItem*>(static_cast<const mail::MailItem*>(argument)));
      },
      mail);
  mail->Release();
  return shown;
}

bool PluginCore::ShowWhois(const char* domain) {
  EntryScope entry(this);
  if (!domain || !*domain) return false;
  // The cache keys are in the ANSI code page; the window shows the same name widened.
  const base::RefStringW wideDomain = base::WidenAnsiText(domain, -1);
  return RunModalWithMainWindowDisabled(
      [](PluginCore* core, const void* argument) {
        return core->report_manager_.ShowWhois(static_cast<const wchar_t*>(argument));
      },
      wideDomain.GetString());
}

bool PluginCore::RequestDelete() {
  EntryScope entry(this);
  // While a modal window of the system runs, the main window is disabled: dropped.
  if (!main_window_ || !IsWindowEnabled(main_window_)) return false;
  return PostHostCommand(kHostDeleteMail, 0);
}

bool PluginCore::RequestRating(int32_t rate) {
  EntryScope entry(this);
  if (!main_window_ || !IsWindowEnabled(main_window_)) return false;
  const uint16_t id =
      rate == 1 ? kHostRatePhishing : rate == 0 ? kHostRateNotPhishing : kHostRateAsk;
  return PostHostCommand(id, 0);
}

bool PluginCore::ShowMessage(uint32_t titleId, uint32_t textId, int32_t kind, int32_t extra) {
  std::unique_ptr<wchar_t[]> title = LoadText(titleId);
  std::unique_ptr<wchar_t[]> text = LoadText(textId);
  const bool loaded = title && text;
  const bool shown = report_manager_.ShowMessage(title ? title.get() : kMissingMessageTitle,
                                                 text ? text.get() : kMissingMessageText, kind,
                                                 static_cast<uint32_t>(extra));
  return loaded && shown;
}

bool PluginCore::ShowMessage(const wchar_t* title, const wchar_t* text, int32_t kind,
                             int32_t extra) {
  return report_manager_.ShowMessage(title, text, kind, static_cast<uint32_t>(extra));
}

}  // namespace host

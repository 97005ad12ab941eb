// Construction, initialisation, shut-down and destruction of the core, the language switch,
// and the process-wide pointer with the hooks through which other parts reach the core.
#include "host/plugin_core/plugin_core.h"

#include <atomic>
#include <new>

#include "foundation/base/module_path.h"
#include "foundation/messages/error_report.h"
#include "foundation/settings/settings.h"
#include "host/plugin_core/core_texts.h"
#include "resources/string_ids.h"
#include "ui/thread_ui_state.h"
#include "ui/window_class.h"
#include "windows/about/host_access.h"

namespace host {

namespace {

std::atomic<PluginCore*> g_core{nullptr};

void ForwardLanguageChange(uint16_t langId) {
  if (PluginCore* core = g_core.load()) core->SetLanguage(langId);
}

void ForwardCloseReportWindows(bool includingSummary) {
  if (PluginCore* core = g_core.load()) (void)core->GetReportManager().CloseWindows(includingSummary);
}

// The progress control's texts: the format, and the tooltips of cells 0 to 3.
constexpr wchar_t kProgressFormatFallback[] = L"%u of %u";
constexpr uint32_t kProgressTooltipIds[windows::kProgressCellCount] = {
    IDS_RATING_PHISHING, IDS_RATING_POSSIBLY_PHISHING, IDS_RATING_MANUAL, IDS_RATING_NO_PHISHING};

}  // namespace

PluginCore* GetPluginCore() { return g_core.load(); }

HWND GetCoreMainWindow() {
  PluginCore* core = g_core.load();
  return core ? core->GetMainWindow() : nullptr;
}

base::CriticalSection* GetCoreCountersLock() {
  PluginCore* core = g_core.load();
  return core ? core->GetCountersLock() : nullptr;
}

PluginCore::PluginCore() : resources_(GetModuleHandleW(nullptr), 0) {}

bool PluginCore::Init() {
  try {
    try {
      base::GlobalSettings().Load();
    } catch (...) {
      // The first run (no key yet) included: the defaults stay.
    }
    g_core.store(this);
    report_manager_.SetCommands(this);
    resources_ = base::ResourceModule(base::GetComponentModule(),
                                      base::GlobalSettings().GetLanguageEntry()->langId);
    // The engine's result is not examined: the component runs without the WHOIS library,
    // GeoIP or the database, and the engine disables what each missing piece needs.
    (void)check_engine_.Init(database_file_name_, &resources_, this);
    {
      base::ScopedLock counters(&counters_lock_);
      ReadCountsIfNeeded();
    }
    storage::CacheDatabase* database = nullptr;
    check_engine_.GetDatabase(&database);
    (void)database->CleanupInfo();
    report_manager_.Init(database, &resources_, &shown_mail_lock_);
    {
      base::ScopedLock lists(&lists_lock_);
      current_results_ = new (std::nothrow) ResultList();
      FreeResultList(&previous_results_);
    }
    base::SetLanguageChangeHook(&ForwardLanguageChange);
    base::SetCloseReportWindowsFunction(&ForwardCloseReportWindows);
    windows::SetHostAccess(&GetCoreMainWindow, &GetCoreCountersLock);
    return InitHost();
  } catch (...) {
    return false;
  }
}

void PluginCore::Shutdown() {
  // The host has detached already; nothing posted from here on reaches a window.
  SetCommandWindow(nullptr);
  // First the worker, so no listener operation runs while anything it uses goes.
  check_engine_.StopWorker();
  if (g_core.load() == this) {
    try {
      (void)report_manager_.CloseWindows(true);
      report_manager_.Unload();
    } catch (...) {
    }
  }
  SetProgressBar(nullptr);
  try {
    base::GlobalSettings().Save();
  } catch (...) {
  }
  ui::ReleaseThreadUiState();
  windows::PhishingProgressBar::UnregisterWindowClass();
  ui::UnregisterWindowClasses();
}

PluginCore::~PluginCore() {
  // Nothing to do after Shutdown; a core destroyed without it must not leave the worker
  // calling into members that go before the engine.
  check_engine_.StopWorker();
  if (g_core.load() == this) {
    base::SetLanguageChangeHook(nullptr);
    base::SetCloseReportWindowsFunction(nullptr);
    windows::SetHostAccess(nullptr, nullptr);
    g_core.store(nullptr);
  }
  // The process-wide string module points at this core's strings, which go with it.
  if (base::GetStringModule() == &resources_) base::SetStringModule(nullptr);
  SetProgressBar(nullptr);
  {
    base::ScopedLock shown(&shown_mail_lock_);
    SetShownMail(nullptr);
    SetDetailsMail(nullptr);
  }
  SetAwaitedMessageId(nullptr);
  base::ScopedLock lists(&lists_lock_);
  FreeResultList(&current_results_);
  FreeResultList(&previous_results_);
}

void PluginCore::SetLanguage(uint16_t langId) {
  resources_ = base::ResourceModule(base::GetComponentModule(), langId);
  report_manager_.OnLanguageChanged();
  if (progress_) {
    windows::ProgressBarTexts texts;
    LoadProgressTexts(&texts);
    progress_->SetTexts(texts);
  }
  InitToolbarStrings();
  base::ScopedLock shown(&shown_mail_lock_);
  SetShownMail(nullptr);
}

void PluginCore::LoadProgressTexts(windows::ProgressBarTexts* texts) {
  texts->format = LoadText(IDS_PROGRESS_FORMAT);
  if (!texts->format) texts->format = CopyText(kProgressFormatFallback);
  for (int i = 0; i < windows::kProgressCellCount; ++i)
    texts->tooltips[i] = LoadText(kProgressTooltipIds[i]);
}

void PluginCore::SetCommandWindow(HWND window) { command_queue_.SetWindow(window); }

void PluginCore::SetProgressBar(std::unique_ptr<windows::PhishingProgressBar> progress) {
  windows::PhishingProgressBar* old;
  {
    base::ScopedLock counters(&counters_lock_);
    old = progress_;
    progress_ = progress.release();
  }
  if (!old) return;
  HWND window = old->GetHandle();
  if (window && IsWindow(window)) DestroyWindow(window);
  delete old;
}

void PluginCore::ReplaceMail(mail::MailItem** slot, mail::MailItem* mail) {
  base::ScopedLock shown(&shown_mail_lock_);
  // The new reference first: replacing a mail by itself keeps it alive.
  if (mail) mail->AddRef();
  mail::MailItem* old = *slot;
  *slot = mail;
  if (old) old->Release();
}

void PluginCore::SetShownMail(mail::MailItem* mail) { ReplaceMail(&shown_mail_, mail); }

void PluginCore::SetDetailsMail(mail::MailItem* mail) { ReplaceMail(&details_mail_, mail); }

void PluginCore::SetAwaitedMessageId(const char* messageId) {
  base::ScopedLock awaited(&awaited_id_lock_);
  has_awaited_id_ = messageId != nullptr;
  awaited_message_id_ = messageId ? messageId : "";
}

bool PluginCore::IsAwaitedMessageId(const char* messageId) {
  base::ScopedLock awaited(&awaited_id_lock_);
  return messageId && has_awaited_id_ && awaited_message_id_ == messageId;
}

void PluginCore::StopSelectionTimer() {
  if (!selection_timer_id_) return;
  KillTimer(nullptr, selection_timer_id_);
  selection_timer_id_ = 0;
}

}  // namespace host

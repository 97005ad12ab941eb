// The report manager's life: loading the library, the country names, closing and unloading,
// and the events of every report window.
#include "windows/reports/report_manager.h"

#include <memory>
#include <string>

#include "engine/check_engine/check_engine.h"
#include "foundation/base/ansi_text.h"
#include "foundation/base/module_path.h"
#include "foundation/messages/error_report.h"
#include "mail/links/host_rules.h"
#include "mail/links/open_in_browser.h"
#include "windows/reports/library_calls.h"
#include "windows/reports/open_help.h"
#include "windows/reports/web_site_config.h"

namespace windows {

namespace {

// Made when the module loads; guards g_countryNames.
base::CriticalSection g_countryNamesLock;
engine::CountryNames* g_countryNames = nullptr;

const ReportManager::WhoisEntry* g_whoisEntry = nullptr;

// English, when the library has no names in the user's language.
constexpr uint16_t kFallbackLanguage = 9;
// "Please close the details report and/or whois dialog".
constexpr int kCloseDetailsFirst = 8211;

const wchar_t kWebSiteHome[] = L"http://" BAITWARD_WEB_SITE_W L"/";

engine::CreateWhoisSessionFunction CurrentWhoisEntry() {
  return g_whoisEntry != nullptr ? g_whoisEntry->entry
                                 : engine::CheckEngine::GetCreateWhoisSession();
}

// A country-name object of the library in language, or in English when it has none; null
// without the library or a session. The library's failures end here.
engine::CountryNames* CreateCountryNames(uint16_t language) {
  const engine::CreateWhoisSessionFunction entry = CurrentWhoisEntry();
  if (entry == nullptr) return nullptr;
  engine::WhoisSession* session = nullptr;
  engine::CountryNames* names = nullptr;
  try {
    session = entry();
    if (session == nullptr) return nullptr;
    names = session->CreateCountryNames(language, 0, 0);
    if (names == nullptr) names = session->CreateCountryNames(kFallbackLanguage, 0, 0);
  } catch (...) {
  }
  ReleaseQuietly(session);
  return names;
}

}  // namespace

void SetCountryNames(engine::CountryNames* names) {
  base::ScopedLock lock(&g_countryNamesLock);
  engine::CountryNames* old = g_countryNames;
  g_countryNames = names;
  if (old != nullptr && old != names) Guarded([&] { old->Release(); });
}

engine::OwnedText ReportManager::CountryName(const wchar_t* code) {
  base::ScopedLock lock(&g_countryNamesLock);
  if (code == nullptr || g_countryNames == nullptr) return engine::OwnedText();
  try {
    const base::RefStringA narrow = base::NarrowAnsiText(code, -1);
    const std::string& name =
        g_countryNames->GetName(std::string(narrow.GetString(), narrow.GetLength()));
    if (name.empty()) return engine::OwnedText();
    const base::RefStringW wide =
        base::WidenAnsiText(name.data(), static_cast<int>(name.size()));
    return engine::CopyText(wide.GetString(), static_cast<size_t>(wide.GetLength()));
  } catch (...) {
    return engine::OwnedText();  // the library failed or memory ran out: no name
  }
}

const ReportManager::WhoisEntry* ReportManager::SetWhoisEntry(const WhoisEntry* entry) {
  const WhoisEntry* previous = g_whoisEntry;
  g_whoisEntry = entry;
  return previous;
}

ReportManager::ReportManager() = default;

ReportManager::~ReportManager() {
  // At shut-down, after the core's last use: no reader is left to lock out.
  engine::CountryNames* names = g_countryNames;
  g_countryNames = nullptr;
  if (names != nullptr) Guarded([&] { names->Release(); });
}

void ReportManager::SetCommands(host::ReportCommands* commands) { commands_ = commands; }

void ReportManager::Init(storage::CacheDatabase* database, base::ResourceModule* resources,
                         base::CriticalSection* shownMailLock) {
  database_ = database;
  resources_ = resources;
  shown_mail_lock_ = shownMailLock;
  wchar_t* raw = nullptr;
  if (!base::ModuleFilePathW(&raw, kReportLibraryFileName)) return;
  const std::unique_ptr<wchar_t[]> path(raw);
  if (library_module_ == nullptr) {
    // Its own dependencies come from its folder.
    library_module_ = LoadLibraryExW(path.get(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  LoadLibraryAndFactory();
  MakeCountryNames(false);
}

void ReportManager::LoadLibraryAndFactory() {
  if (library_module_ == nullptr || factory_ != nullptr) return;
  const auto create = base::platform::ResolveProc<CreateQuorvaneFunction>(library_module_,
                                                                          kCreateQuorvaneExport);
  if (create == nullptr) return;
  try {
    factory_ = create(kReportFactoryArgument);
    if (factory_ == nullptr) return;
    status_window_ = factory_->CreateStatusReport();
  } catch (...) {
    // What was made stays; the events are still registered below.
  }
  // Without the sink no closed event would arrive, and a run summary would count as shown
  // for ever: it is registered also when the status report could not be made.
  if (factory_ != nullptr) Guarded([&] { factory_->SetEventSink(this); });
}

void ReportManager::MakeCountryNames(bool replace) {
  const uint16_t language = resources_ != nullptr ? resources_->GetLanguage() : 0;
  if (!replace) {
    base::ScopedLock lock(&g_countryNamesLock);
    if (g_countryNames != nullptr) return;
    g_countryNames = CreateCountryNames(language);
    return;
  }
  // Without a session the old names stay.
  if (CurrentWhoisEntry() == nullptr) return;
  base::ScopedLock lock(&g_countryNamesLock);
  engine::CountryNames* old = g_countryNames;
  g_countryNames = nullptr;
  if (old != nullptr) Guarded([&] { old->Release(); });
  g_countryNames = CreateCountryNames(language);
}

void ReportManager::Unload() {
  ReleaseQuietly(status_window_);
  ReleaseQuietly(message_window_);
  ReleaseQuietly(summary_window_);
  status_window_ = nullptr;
  message_window_ = nullptr;
  summary_window_ = nullptr;
  if (factory_ != nullptr) {
    Guarded([&] { factory_->SetEventSink(nullptr); });
    Guarded([&] { factory_->Release(); });
    factory_ = nullptr;
  }
  if (library_module_ != nullptr) {
    FreeLibrary(library_module_);
    library_module_ = nullptr;
  }
  status_shown_ = 0;
  message_shown_ = 0;
  summary_shown_ = 0;
  busy_ = 0;
  commands_ = nullptr;
}

bool ReportManager::CloseWindows(bool includingSummary) {
  // The flags are cleared by the closed events, which come before Hide and Close return.
  if (status_shown_ && status_window_ != nullptr && !keeping_status_report_) {
    Guarded([&] { status_window_->Hide(); });
  }
  if (message_shown_ && message_window_ != nullptr) Guarded([&] { message_window_->Close(); });
  if (includingSummary && summary_shown_ && summary_window_ != nullptr) {
    Guarded([&] { summary_window_->Close(); });
  }
  return true;
}

void ReportManager::HideStatusReport() {
  if (status_shown_ && !busy_ && status_window_ != nullptr) {
    Guarded([&] { status_window_->Hide(); });
  }
  if (message_shown_ && message_window_ != nullptr) Guarded([&] { message_window_->Close(); });
}

void ReportManager::OnLanguageChanged() {
  if (status_window_ != nullptr) (void)SetStaticLabels();
  MakeCountryNames(true);
}

bool ReportManager::IsStatusWindow(const void* window) const {
  return window != nullptr && window == static_cast<const void*>(status_window_);
}

void ReportManager::EnableStatusReport() {
  if (status_window_ != nullptr) Guarded([&] { (void)status_window_->Enable(true); });
  busy_ = 0;
}

// ---- ReportEvents ----

void ReportManager::StatusReportClosed(void*) { status_shown_ = 0; }

void ReportManager::ReportHelp(void*) { (void)OpenHelp(kHelpStatusReport); }

void ReportManager::WebSite(void*) { (void)mail::OpenInBrowser(kWebSiteHome); }

void ReportManager::LinkClicked(void*, const wchar_t* url) {
  // Only web addresses reach the shell (OpenInBrowser tests the scheme once more).
  if (url != nullptr && mail::StartsLikeUrl(url)) (void)mail::OpenInBrowser(url);
}

void ReportManager::ReportWhoisRequested(void*, const wchar_t* domain) {
  if (domain == nullptr || commands_ == nullptr || status_window_ == nullptr) return;
  bool shown = false;
  Guarded([&] { shown = status_window_->Enable(false); });
  if (shown) {
    busy_ = 1;
    const base::RefStringA narrow = base::NarrowAnsiText(domain, -1);
    Guarded([&] { (void)commands_->ShowWhois(narrow.GetString()); });
  }
  // Also when the report was hidden: Enable(false) disabled it all the same.
  EnableStatusReport();
}

void ReportManager::DetailsRequested(void* window) {
  if (IsStatusWindow(window) && commands_ != nullptr) (void)commands_->ShowEmailDetails();
}

void ReportManager::DeleteRequested(void* window) {
  if (IsStatusWindow(window) && commands_ != nullptr) (void)commands_->RequestDelete();
}

void ReportManager::RatingRequested(void* window) {
  if (IsStatusWindow(window) && commands_ != nullptr) (void)commands_->RequestRating(-1);
}

void ReportManager::MessageClosed(void*) { message_shown_ = 0; }

void ReportManager::SummaryClosed(void*) {
  summary_shown_ = 0;
  if (summary_rearm_) {
    if (commands_ != nullptr) (void)commands_->RequestMassMove();
  } else {
    summary_rearm_ = 1;
  }
}

void ReportManager::StatusReportClosing(void*, bool* cancel) {
  if (cancel == nullptr || !busy_) return;
  // The error report closes the report windows first; the status report must stay.
  keeping_status_report_ = 1;
  try {
    (void)base::ReportError(kCloseDetailsFirst, base::kOperationOther);
  } catch (...) {
  }
  keeping_status_report_ = 0;
  *cancel = true;
}

// ---- EmailDetailsEvents ----

void ReportManager::DetailsClosed(void*) {
  if (status_window_ != nullptr) EnableStatusReport();
}

void ReportManager::DetailsRatePhishing(void*) {
  if (commands_ != nullptr) (void)commands_->RequestRating(1);
}

void ReportManager::DetailsRateNotPhishing(void*) {
  if (commands_ != nullptr) (void)commands_->RequestRating(0);
}

void ReportManager::DetailsHelp(void*) { (void)OpenHelp(kHelpEmailDetails); }

void ReportManager::DetailsCloseRequested(void* window) {
  if (window != nullptr) static_cast<EmailDetailsWindow*>(window)->Close();
}

void ReportManager::DetailsWhoisRequested(void* window, const wchar_t* domain) {
  if (window == nullptr || domain == nullptr) return;
  auto* details = static_cast<EmailDetailsWindow*>(window);
  Guarded([&] { details->Enable(false); });
  whois_opener_ = details;
  Guarded([&] { (void)ShowWhois(domain); });
  whois_opener_ = nullptr;
  Guarded([&] { details->Enable(true); });
}

// ---- WhoisEvents ----

void ReportManager::WhoisClosed(void* window) {
  if (whois_opener_ != nullptr) {
    whois_opener_->Enable(true);
  } else {
    DetailsClosed(window);
  }
}

void ReportManager::WhoisHelp(void*) { (void)OpenHelp(kHelpWhois); }

void ReportManager::WhoisCloseRequested(void* window) {
  if (window != nullptr) static_cast<WhoisWindow*>(window)->Close();
}

// ---- StatisticsEvents ----

void ReportManager::StatisticsClosed(void* window) { DetailsClosed(window); }

void ReportManager::StatisticsHelp(void*) { (void)OpenHelp(kHelpStatistics); }

}  // namespace windows

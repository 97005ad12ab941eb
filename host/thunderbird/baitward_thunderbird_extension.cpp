// Construction and destruction of the component, its reference counting and the deferred
// destruction, the factory's constructor procedure, the Message-ID rule and the unused error
// display.
#include "host/thunderbird/baitward_thunderbird_extension.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/base/dcheck.h"
#include "foundation/messages/error_report.h"
#include "foundation/messages/message_box.h"
#include "host/thunderbird/extension_error_code.h"
#include "host/thunderbird/extension_module.h"
#include "host/thunderbird/host_window_subclass.h"
#include "mail/mail_item/header_value.h"

namespace host {

namespace {

BaitwardThunderbirdExtension* g_instance = nullptr;
// The timer that destroys a component whose last reference went while only the core's
// entries were running (a report command's modal window); it ticks until they have ended.
UINT_PTR g_release_timer_id = 0;
constexpr UINT kReleaseTimerMs = USER_TIMER_MINIMUM;

void WriteLine(const char* line) {
  std::fputs(line, stdout);
  std::fflush(stdout);
}

}  // namespace

BaitwardThunderbirdExtension* BaitwardThunderbirdExtension::GetInstance() { return g_instance; }

BaitwardThunderbirdExtension::BaitwardThunderbirdExtension(const char* databaseFileName)
    : ui_thread_id_(GetCurrentThreadId()) {
  WriteLine("BaitwardThunderbirdExtension CONSTRUCTOR CALL\n");
  // The factory never builds a second component while one exists.
  BAITWARD_DCHECK(g_instance == nullptr);
  g_instance = this;
  if (databaseFileName) SetDatabaseFileName(databaseFileName);
  // The module handle (base::GetComponentModule) is looked up by the core where it is used.
  if (Init()) {
    initialized_ = true;
    StartStartupTimer();
  }
}

BaitwardThunderbirdExtension::~BaitwardThunderbirdExtension() {
  destroying_ = true;
  WriteLine("BaitwardThunderbirdExtension DECONSTRUCTOR CALL\n");
  DetachFromHost();
  FreePendingTexts();
  if (g_instance == this) g_instance = nullptr;
  Shutdown();
}

nsresult XPCOM_METHOD BaitwardThunderbirdExtension::QueryInterface(const nsIID& iid,
                                                                   void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  if (iid == IThunderbirdExtension::kIID || iid == nsISupports::kIID) {
    AddRef();
    *result = static_cast<IThunderbirdExtension*>(this);
    return NS_OK;
  }
  *result = nullptr;
  return NS_NOINTERFACE;
}

nsrefcnt XPCOM_METHOD BaitwardThunderbirdExtension::AddRef() { return ++references_; }

nsrefcnt XPCOM_METHOD BaitwardThunderbirdExtension::Release() {
  if (destroy_pending_ || destroying_) return 0;
  if (references_ > 1) return --references_;
  // The count reaches 0: it stays at 1 while the component goes, so that a reference taken
  // and dropped during its destruction cannot start a second one.
  references_ = 1;
  destroy_pending_ = true;
  if (GetTotalEntryDepth() == 0) {
    delete this;
  } else if (entry_depth_ == 0 && !g_release_timer_id) {
    // Only the core's entries run: no Entry of ours will end to destroy it.
    g_release_timer_id = SetTimer(nullptr, 0, kReleaseTimerMs, &OnReleaseTimer);
  }
  return 0;
}

void BaitwardThunderbirdExtension::DestroyWhenIdle() {
  if (!destroy_pending_ || destroying_ || GetTotalEntryDepth() != 0) return;
  delete this;
}

void CALLBACK BaitwardThunderbirdExtension::OnReleaseTimer(HWND, UINT, UINT_PTR id, DWORD) {
  try {
    if (id != g_release_timer_id) return;
    BaitwardThunderbirdExtension* component = g_instance;
    if (component && component->destroy_pending_ && component->GetTotalEntryDepth() != 0)
      return;  // the next tick looks again
    KillTimer(nullptr, g_release_timer_id);
    g_release_timer_id = 0;
    if (component) component->DestroyWhenIdle();
  } catch (...) {
    // Nothing unwinds into the message loop.
  }
}

void BaitwardThunderbirdExtension::StopReleaseTimer() {
  if (!g_release_timer_id) return;
  KillTimer(nullptr, g_release_timer_id);
  g_release_timer_id = 0;
}

nsresult CreateExtensionInstance(nsISupports* outer, const nsIID& iid, void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  *result = nullptr;
  if (outer) return NS_ERROR_NO_AGGREGATION;
  if (BaitwardThunderbirdExtension* live = BaitwardThunderbirdExtension::GetInstance()) {
    // One component per process: a second one would subclass the command window again and
    // take over the process-wide pointers. One whose count reached 0 is never handed out.
    if (!live->IsLive()) return NS_ERROR_FAILURE;
    return live->QueryInterface(iid, result);
  }
  BaitwardThunderbirdExtension* component = new (std::nothrow) BaitwardThunderbirdExtension();
  if (!component) return NS_ERROR_OUT_OF_MEMORY;
  component->AddRef();
  const nsresult code = component->QueryInterface(iid, result);
  component->Release();  // an interface it does not offer destroys it again
  return code;
}

bool BaitwardThunderbirdExtension::GetMessageId(const char* headers, char** id) {
  const std::string text = GetMessageId(headers);
  *id = new char[text.size() + 1];
  std::memcpy(*id, text.c_str(), text.size() + 1);
  return true;
}

std::string BaitwardThunderbirdExtension::GetMessageId(const char* headers) {
  const base::RefStringA id = mail::DeriveMessageId(headers, headers ? std::strlen(headers) : 0);
  return std::string(id.GetString(), static_cast<size_t>(id.GetLength()));
}

bool BaitwardThunderbirdExtension::ShowExtensionError(uint32_t code, bool show) {
  if (code == kExtensionNoError || !show) return false;
  static constexpr wchar_t kTitle[] = L"Baitward Thunderbird Extension";
  switch (code) {
    case kExtensionError:
      (void)base::ShowMessageBox(
          L"BaitwardThunderbirdExtension::Button_checkForPhishing_OnClick()\n\nUnknown error",
          kTitle, MB_OK);
      return true;
    case kExtensionFolderNotSupported:
      (void)base::ShowMessageBox(L"IMAP is not yet supported!", kTitle, MB_OK);
      return true;
    case kExtensionNoMailSelected:
      (void)base::ShowErrorBox(1152, 0, code, base::kMessageError);
      return true;
    case kExtensionNoFolderSelected:
      (void)base::ShowErrorBox(424, 0, code, base::kMessageError);
      return true;
    case kExtensionNoMailHeader:
      (void)base::ShowErrorBox(427, 0, code, base::kMessageError);
      return true;
    case kExtensionSeveralMailsSelected:
      (void)base::ShowErrorBox(1153, 0, code, base::kMessageError);
      return true;
    default:
      return true;  // above 6: no entry of the table
  }
}

}  // namespace host

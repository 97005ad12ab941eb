// The host side of the component: the start-up timer that finds the mail client's windows,
// attaching to the command window (subclassing and the progress control), its window
// procedure, the selection timer, and detaching.
#include <memory>
#include <new>

#include "foundation/base/counted_ptr.h"
#include "foundation/base/locks.h"
#include "foundation/base/module_path.h"
#include "foundation/base/resource_module.h"
#include "host/plugin_core/core_texts.h"
#include "host/thunderbird/baitward_thunderbird_extension.h"
#include "host/thunderbird/host_window_search.h"
#include "host/thunderbird/host_window_subclass.h"
#include "host/thunderbird/observer_topics.h"
#include "mail/mail_item/thunderbird_mail.h"
#include "resources/image_ids.h"

namespace host {

namespace {

UINT_PTR g_startup_timer_id = 0;

// The progress control's texts and icons.
constexpr uint32_t kProgressFormatId = 1191;
constexpr wchar_t kProgressFormatFallback[] = L"%u of %u";
constexpr uint32_t kProgressTooltipIds[windows::kProgressCellCount] = {103, 104, 107, 105};
constexpr uint16_t kIconPhishing = 278;
constexpr uint16_t kIconNoPhishing = 277;
constexpr uint16_t kIconPossibly = 276;
constexpr uint16_t kIconManual = 272;

}  // namespace

UINT_PTR BaitwardThunderbirdExtension::GetStartupTimerId() { return g_startup_timer_id; }

void BaitwardThunderbirdExtension::StartStartupTimer() {
  if (g_startup_timer_id) return;
  g_startup_timer_id = SetTimer(nullptr, 0, kStartupTimerMs, &OnStartupTimer);
}

bool BaitwardThunderbirdExtension::FindMainWindow() {
  HWND window = FindHostMainWindow();
  if (!window) return false;
  SetMainWindow(window);
  return true;
}

bool BaitwardThunderbirdExtension::FindPlaceholderWindow() {
  HWND window = FindHostCommandWindow(GetMainWindow());
  if (!window) return false;
  placeholder_window_ = window;
  return true;
}

void CALLBACK BaitwardThunderbirdExtension::OnStartupTimer(HWND, UINT, UINT_PTR id, DWORD) {
  try {
    BaitwardThunderbirdExtension* component = GetInstance();
    if (!component || id != g_startup_timer_id || g_startup_timer_id == 0) return;
    Entry entry(component);
    if (!component->FindMainWindow()) return;
    if (!component->FindPlaceholderWindow()) return;
    KillTimer(nullptr, g_startup_timer_id);
    g_startup_timer_id = 0;
    component->AttachToHostWindow();
    component->SendTopic(kTopicStartupComplete, nullptr);
  } catch (...) {
    // Nothing unwinds into the message loop; the next tick tries again.
  }
}

void BaitwardThunderbirdExtension::AttachToHostWindow() {
  HWND window = placeholder_window_;
  RECT client;
  if (!window || !GetClientRect(window, &client)) return;
  std::unique_ptr<windows::PhishingProgressBar> progress(new (std::nothrow)
                                                             windows::PhishingProgressBar());
  if (!HostWindowSubclass::Install(window, &HostWindowProc)) return;
  subclassed_window_ = window;
  SetCommandWindow(window);
  SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_CLIPCHILDREN);
  if (!progress) return;  // no memory: the component goes on without the control

  uint32_t phishing = 0, possibly = 0, noPhishing = 0, manual = 0;
  GetRatingCounts(&phishing, &possibly, &noPhishing, &manual);
  progress->SetCounts(phishing, noPhishing, possibly, manual, false);
  progress->SetIcons(base::GetComponentModule(), kIconPhishing, kIconNoPhishing, kIconPossibly,
                     kIconManual);
  windows::ProgressBarParams params;
  params.parent = window;
  params.area = client;
  try {
    params.logo = base::ResourceModule(base::GetComponentModule(), 0).LoadImage(IDB_PROGRESS_LOGO);
  } catch (...) {
    // Without its image the logo is a 0 x 0 button.
  }
  params.texts.format = LoadText(kProgressFormatId);
  if (!params.texts.format) params.texts.format = CopyText(kProgressFormatFallback);
  for (int i = 0; i < windows::kProgressCellCount; ++i)
    params.texts.tooltips[i] = LoadText(kProgressTooltipIds[i]);

  // The control reaches the core only once its window exists; a control whose creation
  // failed or threw goes again, its window (if one was made) with it.
  bool created = false;
  try {
    created = progress->Create(params);
  } catch (...) {
    created = false;
  }
  if (created) {
    SetProgressBar(std::move(progress));
    return;
  }
  HWND made = progress->GetHandle();
  if (made && IsWindow(made)) DestroyWindow(made);
}

LRESULT CALLBACK BaitwardThunderbirdExtension::HostWindowProc(HWND window, UINT message,
                                                              WPARAM wParam, LPARAM lParam) {
  try {
    BaitwardThunderbirdExtension* component = GetInstance();
    const bool ours = component && !component->destroying_ &&
                      component->subclassed_window_ == window;
    if (!ours) {
      // A pass-through left in the chain, or a component on its way out.
      if (message != WM_NCDESTROY) return HostWindowSubclass::CallSaved(window, message, wParam, lParam);
      const LRESULT result = HostWindowSubclass::CallSaved(window, message, wParam, lParam);
      HostWindowSubclass::Forget(window);
      return result;
    }
    Entry entry(component);
    if (message == WM_NCDESTROY) {
      const LRESULT result = HostWindowSubclass::CallSaved(window, message, wParam, lParam);
      HostWindowSubclass::Forget(window);
      component->OnCommandWindowDestroyed();
      return result;
    }
    if (message == WM_COMMAND && !component->HandleHostCommand(wParam, lParam)) return 0;
    return HostWindowSubclass::CallSaved(window, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

void BaitwardThunderbirdExtension::OnCommandWindowDestroyed() {
  // The mail client destroyed the window (and with it the progress control, its child):
  // nothing goes to either handle any more, and commands still queued are dropped.
  subclassed_window_ = nullptr;
  placeholder_window_ = nullptr;
  SetCommandWindow(nullptr);
  SetProgressBar(nullptr);  // the control's window is gone: only the object is deleted
}

void BaitwardThunderbirdExtension::DetachFromHost() {
  if (subclassed_window_) {
    // Put back only while ours is the window's procedure; otherwise it stays as a
    // pass-through so that a later subclasser keeps its chain.
    (void)HostWindowSubclass::Remove(subclassed_window_, &HostWindowProc);
    subclassed_window_ = nullptr;
  }
  SetCommandWindow(nullptr);
  if (g_startup_timer_id) {
    KillTimer(nullptr, g_startup_timer_id);
    g_startup_timer_id = 0;
  }
  StopSelectionTimer();
  StopReleaseTimer();
}

void BaitwardThunderbirdExtension::ArmSelection(const char* headers, const char* body,
                                                const char* sender, const char* subject) {
  FreePendingTexts();
  pending_headers_ = CopyPendingText(headers);
  pending_body_ = CopyPendingText(body);
  if (sender && *sender) pending_sender_ = CopyPendingText(sender);
  if (subject && *subject) pending_subject_ = CopyPendingText(subject);
  StopSelectionTimer();
  selection_timer_id_ = SetTimer(nullptr, kSelectionTimerEventId, kSelectionTimerMs,
                                 &OnSelectionTimer);
}

void BaitwardThunderbirdExtension::FreePendingTexts() {
  pending_headers_.reset();
  pending_body_.reset();
  pending_sender_.reset();
  pending_subject_.reset();
}

void CALLBACK BaitwardThunderbirdExtension::OnSelectionTimer(HWND, UINT, UINT_PTR id, DWORD) {
  try {
    BaitwardThunderbirdExtension* component = GetInstance();
    if (!component || !GetPluginCore() || component->destroying_) return;
    if (id == 0 || id != component->selection_timer_id_) return;
    Entry entry(component);
    component->StopSelectionTimer();
    component->ShowPendingSelection();
  } catch (...) {
    // Nothing unwinds into the message loop.
  }
}

void BaitwardThunderbirdExtension::ShowPendingSelection() {
  base::ScopedLock shown(GetShownMailLock());
  if (!GetShownMail()) {
    SetDetailsMail(nullptr);
    const std::string id = GetMessageId(pending_headers_.get());
    int32_t rating = mail::kRatingNotChecked;
    if (!LookUpRating(id.c_str(), &rating)) return;
    base::CountedPtr<mail::ThunderbirdMail> mail =
        base::CountedPtr<mail::ThunderbirdMail>::Adopt(new mail::ThunderbirdMail());
    if (!mail->Fill(pending_headers_.get(), pending_body_.get(), pending_sender_.get(),
                    pending_subject_.get(), -1))
      return;
    mail->SetRating(rating);
    SetShownMail(mail.get());
  }
  mail::MailItem* shownMail = GetShownMail();
  const mail::MailRating rating = shownMail->GetRating();
  if (rating == mail::kRatingFailed || rating == mail::kRatingBeingChecked ||
      rating == mail::kRatingNotChecked)
    return;  // no report for a mail without a result
  SetDetailsMail(shownMail);
  bool reported = false;
  try {
    reported = GetReportManager().ShowStatusReport(GetDetailsMail());
  } catch (...) {
    reported = false;
  }
  if (!reported) SetDetailsMail(nullptr);
}

}  // namespace host

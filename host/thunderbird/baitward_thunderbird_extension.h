// The component of the Thunderbird edition: the scriptable interface IThunderbirdExtension
// (first base) over the plug-in core (second base), whose host operations it implements with
// observer topics to the extension's script side and with the mail client's windows.
//
// Threads: every method, timer procedure and the command window's procedure run on the mail
// client's user-interface thread (the thread that constructed the component); PostStatus and
// PostShowReport may run on the check worker, since they only post. Topics go out on the
// user-interface thread only.
//
// Life: one component per process. The factory makes it (count 0, then the factory's
// reference) and hands out the live one again rather than a second; the last Release
// destroys it, or, while one of its entries (a method, a timer procedure, the command
// window's procedure, a report command of the core) is still running on the stack, marks it
// and destroys it once the outermost entry has ended. Process-wide: the instance pointer (set
// by the constructor, cleared by the destructor), the start-up timer id and the command
// window's saved procedure (host_window_subclass.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/base/platform.h"
#include "host/plugin_core/plugin_core.h"
#include "host/thunderbird/i_thunderbird_extension.h"

namespace host {

class BaitwardThunderbirdExtension final : public IThunderbirdExtension, public PluginCore {
 public:
  static constexpr UINT kStartupTimerMs = 100;
  static constexpr UINT kSelectionTimerMs = 2000;

  // databaseFileName: the cache database's file name (tests name their own).
  explicit BaitwardThunderbirdExtension(const char* databaseFileName = kDatabaseFileName);

  // nsISupports.
  nsresult XPCOM_METHOD QueryInterface(const nsIID& iid, void** result) override;
  nsrefcnt XPCOM_METHOD AddRef() override;
  nsrefcnt XPCOM_METHOD Release() override;

  // IThunderbirdExtension.
  nsresult XPCOM_METHOD Button_checkForPhishing_OnClick(const char* headers, const char* body,
                                                        const char* sender, const char* subject,
                                                        int32_t mailKey,
                                                        uint32_t errorCode) override;
  nsresult XPCOM_METHOD StopChecking() override;
  nsresult XPCOM_METHOD ShowMailStatus(const char* headers, const char* body,
                                       const char* sender, const char* subject,
                                       uint32_t errorCode) override;
  nsresult XPCOM_METHOD EmptyPhishingFolder() override;
  nsresult XPCOM_METHOD ShowSettings() override;
  nsresult XPCOM_METHOD ShowStatistics() override;
  nsresult XPCOM_METHOD ShowHelp() override;
  nsresult XPCOM_METHOD OnMailSelected(const char* headers, const char* body,
                                       const char* sender, const char* subject,
                                       uint32_t errorCode) override;
  nsresult XPCOM_METHOD LoadResourceString(uint32_t id) override;
  nsresult XPCOM_METHOD SetPhishingCount(int32_t count) override;

  // Host operations of the core.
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

  // The Message-ID by which a selected mail is known: the "Message-ID" field of headers, or
  // "<", the MD5 digest of the whole header block in lowercase hexadecimal, and ">". *id is a
  // new array the caller frees with delete[]. Always true.
  static bool GetMessageId(const char* headers, char** id);
  static std::string GetMessageId(const char* headers);

  // The other display of the script side's error codes; nothing calls it.
  bool ShowExtensionError(uint32_t code, bool show);

  // The searches of the start-up timer; each stores the window it found.
  bool FindMainWindow();
  bool FindPlaceholderWindow();
  // Subclasses the command window and places the progress control over it.
  void AttachToHostWindow();

  // Procedures; each acts only on the timer it was started for.
  static void CALLBACK OnStartupTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  static void CALLBACK OnSelectionTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  static LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam);

  // The component of the process; NULL when none exists.
  static BaitwardThunderbirdExtension* GetInstance();
  // The running start-up timer's id; 0 when none runs.
  static UINT_PTR GetStartupTimerId();

  nsrefcnt GetReferenceCount() const { return references_; }
  bool IsInitialized() const { return initialized_; }
  // True while it can be handed out: not destroyed, and its count has not reached 0.
  bool IsLive() const { return !destroy_pending_ && !destroying_; }
  bool IsDestroyPending() const { return destroy_pending_; }
  int32_t GetPhishingFolderCount() const { return phishing_folder_count_; }
  const char* GetPendingHeaders() const { return pending_headers_.get(); }
  const char* GetPendingBody() const { return pending_body_.get(); }
  const char* GetPendingSender() const { return pending_sender_.get(); }
  const char* GetPendingSubject() const { return pending_subject_.get(); }
  // The window FindPlaceholderWindow chose, and the window subclassed by attaching.
  HWND GetPlaceholderWindow() const { return placeholder_window_; }
  HWND GetSubclassedWindow() const { return subclassed_window_; }
  UINT_PTR GetSelectionTimerId() const { return selection_timer_id_; }

 private:
  class Entry;
  using Text = std::unique_ptr<char[]>;

  ~BaitwardThunderbirdExtension() override;

  // Topics: only on the user-interface thread and not during destruction; any failure
  // (no service manager, no observer service) skips the topic.
  void SendTopic(const char* topic, const wchar_t* data);
  // Both the component's entries and the core's.
  int GetTotalEntryDepth() const { return entry_depth_ + GetEntryDepth(); }
  void DestroyWhenIdle();
  static void CALLBACK OnReleaseTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  // A start-up timer that cannot start leaves the component unattached.
  void StartStartupTimer();
  void DetachFromHost();
  void OnCommandWindowDestroyed();

  // The awaited Message-ID as the component set it (awaited-id lock); false when none.
  bool GetAwaitedId(std::string* id);
  void SetAwaitedId(const char* id);
  // Steps of the methods; the shown-mail lock is held.
  void ShowStatusOfShownMail(int operation);
  void ArmSelection(const char* headers, const char* body, const char* sender,
                    const char* subject);
  void FreePendingTexts();
  static Text CopyPendingText(const char* text);
  // The selection timer's work; the shown-mail lock is taken.
  void ShowPendingSelection();
  // The rating the engine knows for a mail of this Message-ID: 0-4 cached, 5 queued or under
  // check; false when it knows none (6).
  bool LookUpRating(const char* messageId, int32_t* rating);
  static void StopReleaseTimer();
  // A question box with title 207; with disableMain the main window is disabled around it.
  // True when the box showed its own texts and Yes was pressed.
  bool AskYesNo(uint32_t textId, bool disableMain, bool* ownTexts);
  // Runs a modal window with the main window disabled, enabled and in front again afterwards
  // (also when it throws, which ends here).
  void WithMainWindowDisabled(const std::function<void()>& modal);
  // A manual rating the user confirms: the question textId, then the stored status, the
  // counts, the domains, the topics. The details mail is held by the caller.
  void ConfirmManualRating(mail::MailItem* mail, mail::MailRating old, mail::MailRating rating,
                           uint32_t textId, bool ask);

  nsrefcnt references_ = 0;
  bool initialized_ = false;
  Text pending_headers_;
  Text pending_body_;
  Text pending_sender_;
  Text pending_subject_;
  int32_t phishing_folder_count_ = 0;

  DWORD ui_thread_id_;
  int entry_depth_ = 0;
  bool destroy_pending_ = false;
  bool destroying_ = false;
  HWND placeholder_window_ = nullptr;
  HWND subclassed_window_ = nullptr;
  bool has_awaited_id_ = false;  // mirrors the core's awaited Message-ID
  std::string awaited_id_;
};

// One entry of the component on the user-interface thread. When the outermost entry ends and
// the component's last reference has gone meanwhile, the component is destroyed here: the
// code that holds an Entry touches nothing of the component after it.
class BaitwardThunderbirdExtension::Entry {
 public:
  explicit Entry(BaitwardThunderbirdExtension* component) : component_(component) {
    ++component_->entry_depth_;
  }
  ~Entry() {
    --component_->entry_depth_;
    component_->DestroyWhenIdle();
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

 private:
  BaitwardThunderbirdExtension* component_;
};

}  // namespace host

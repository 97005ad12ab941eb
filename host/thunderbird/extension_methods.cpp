// The ten methods of the scriptable interface. Each is one entry of the component: it
// returns NS_OK whatever happens, shows its failures to the user, and lets no exception out.
#include <cstring>
#include <functional>
#include <string>

#include "foundation/base/counted_ptr.h"
#include "foundation/base/locks.h"
#include "foundation/base/resource_module.h"
#include "foundation/messages/error_report.h"
#include "foundation/messages/message_box.h"
#include "foundation/settings/settings.h"
#include "host/thunderbird/baitward_thunderbird_extension.h"
#include "host/thunderbird/extension_error_code.h"
#include "host/thunderbird/observer_topics.h"
#include "host/thunderbird/show_settings_modal.h"
#include "mail/mail_item/thunderbird_mail.h"
#include "windows/reports/open_help.h"

namespace host {

namespace {

using MailPtr = base::CountedPtr<mail::MailItem>;
using ThunderbirdMailPtr = base::CountedPtr<mail::ThunderbirdMail>;

// Titles and texts of the string table.
constexpr uint32_t kTitleWarning = 420;
constexpr uint32_t kTitleInformation = 422;
constexpr uint32_t kTitleStatus = 231;
constexpr uint32_t kTextCannotCheck = 109;
constexpr uint32_t kTextPleaseWait = 111;
constexpr uint32_t kTextNotCheckedYet = 112;
constexpr uint32_t kTextCheckWillEnd = 124;
constexpr uint32_t kTextEmptyFolderQuestion = 428;
constexpr uint32_t kTitleProduct = 207;
// Error-report codes.
constexpr int kErrorStatusReportFailed = 33;
constexpr int kErrorStatusReportThrew = 34;
constexpr int kErrorFolderAlreadyEmpty = 8209;
constexpr int kErrorCloseTestReportFirst = 8210;
// What ShowMessage's callers pass as its extra argument.
constexpr int32_t kNoExtra = -1;

// Sets nothing but the message id; LookUpRating needs a mail object to put its question to the
// check engine.
MailPtr MakeBareMail(const char* messageId) {
  MailPtr mail = MailPtr::Adopt(new mail::MailItem());
  mail->SetMessageId(messageId);
  return mail;
}

}  // namespace

// ArmSelection needs copies because the selection timer reads the strings after the method that
// received them has returned. Null stays null, and the terminator is copied too: "abc" takes 4
// bytes.
BaitwardThunderbirdExtension::Text BaitwardThunderbirdExtension::CopyPendingText(
    const char* text) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  Text copy(new char[length + 1]);
  std::memcpy(copy.get(), text, length + 1);
  return copy;
}

// False covers both a failed lookup and a mail stored as not checked, so callers treat the two
// alike and use the rating only after true.
bool BaitwardThunderbirdExtension::LookUpRating(const char* messageId, int32_t* rating) {
  *rating = mail::kRatingNotChecked;
  MailPtr bare = MakeBareMail(messageId);
  if (!GetCheckEngine().GetMailRating(bare.get(), rating)) return false;
  return *rating != mail::kRatingNotChecked;
}

// Leaves the output string untouched when no mail is awaited. StopChecking calls this with the
// awaited-id lock already held, as OnMailSelected does with SetAwaitedId, so the lock must let its
// owning thread enter again.
bool BaitwardThunderbirdExtension::GetAwaitedId(std::string* id) {
  base::ScopedLock awaited(GetAwaitedIdLock());
  if (!has_awaited_id_) return false;
  *id = awaited_id_;
  return true;
}

// Null means that no mail is awaited. The separate flag keeps that state apart from an id that is
// merely empty, and the one lock keeps the flag, the local copy and the value given to
// SetAwaitedMessageId in step.
void BaitwardThunderbirdExtension::SetAwaitedId(const char* id) {
  base::ScopedLock awaited(GetAwaitedIdLock());
  SetAwaitedMessageId(id);
  has_awaited_id_ = id != nullptr;
  awaited_id_ = id ? id : "";
}

// Both callers hold the shown-mail lock and have made sure that there is a shown mail. The details
// mail stays set only if the report opens.
void BaitwardThunderbirdExtension::ShowStatusOfShownMail(int operation) {
  if (GetReportManager().IsSummaryShown()) {
    // A summary is closed to make room for the status report, unless the previous run found
    // phishing: then it stays open and the user has to close it. The lists lock is released before
    // the error is reported, so no message waits under it.
    bool phishingInPreviousRun;
    {
      base::ScopedLock lists(GetListsLock());
      phishingInPreviousRun = HasPhishingResult(GetPreviousResults());
    }
    if (phishingInPreviousRun) {
      // The user is asked to close the test report first.
      (void)base::ReportError(kErrorCloseTestReportFirst, operation);
      return;
    }
    (void)GetReportManager().CloseWindows(true);
  }
  // Set before the report is opened, because the report takes its mail from here; both failure
  // paths below clear it again.
  SetDetailsMail(GetShownMail());
  try {
    if (!GetReportManager().ShowStatusReport(GetDetailsMail())) {
      (void)base::ReportError(kErrorStatusReportFailed, operation);
      SetDetailsMail(nullptr);
    }
  } catch (...) {
    (void)base::ReportError(kErrorStatusReportThrew, operation);
    SetDetailsMail(nullptr);
  }
}

// Builds a mail from the strings and offers it to the check engine. A queued mail switches the
// buttons to the running state, while a mail that already has a rating gets its status report at
// once.
nsresult XPCOM_METHOD BaitwardThunderbirdExtension::Button_checkForPhishing_OnClick(
    const char* headers, const char* body, const char* sender, const char* subject,
    int32_t mailKey, uint32_t errorCode) {
  Entry entry(this);
  try {
    if (errorCode != kExtensionNoError) {
      (void)base::ReportError(ExtensionErrorReportCode(errorCode), base::kOperationCheckMail);
      return NS_OK;
    }
    ThunderbirdMailPtr mail = ThunderbirdMailPtr::Adopt(new mail::ThunderbirdMail());
    if (!mail->Fill(headers, body, sender, subject, mailKey)) {
      (void)GetReportManager().CloseWindows(false);
      (void)ShowMessage(kTitleWarning, kTextCannotCheck, kMessageWarning, kNoExtra);
      return NS_OK;
    }
    // Counted before queueing, so the run already includes the mail when the queue takes it; the
    // count is taken back below if it does not.
    AddMailToRun();
    mail->AddRef();  // the queue's reference, when it takes the mail
    const engine::QueueResult queued = GetCheckEngine().QueueMailCheck(mail.get());
    if (queued != engine::kQueued) {
      // Drops just the reference meant for the queue. The local pointer still holds the mail,
      // which the already-rated branch below relies on.
      mail->Release();
      RemoveMailFromRun();
    }
    if (queued == engine::kQueued) {
      ChangeStatusButton(mail::kRatingBeingChecked);
      {
        base::ScopedLock shown(GetShownMailLock());
        if (!GetShownMail()) {
          SetDetailsMail(nullptr);
          // The displayed mail is a second object filled from the same strings, so marking it as
          // being checked does not touch the one in the queue.
          ThunderbirdMailPtr shownMail = ThunderbirdMailPtr::Adopt(new mail::ThunderbirdMail());
          if (!shownMail->Fill(headers, body, sender, subject, mailKey)) return NS_OK;
          shownMail->SetRating(mail::kRatingBeingChecked);
          SetShownMail(shownMail.get());
        }
      }
      SetStopButton(true);
    } else if (queued == engine::kAlreadyRated) {
      // A pending selection timer could otherwise open a status report of its own after this one.
      StopSelectionTimer();
      base::ScopedLock shown(GetShownMailLock());
      if (!GetShownMail()) SetShownMail(mail.get());
      ShowStatusOfShownMail(base::kOperationCheckMail);
    }
    // A refusal (queued or under check already) and a failed lookup show nothing.
  } catch (...) {
    // No exception leaves a method.
  }
  return NS_OK;
}

// Asks the run to stop, empties the queue and then repairs the display for the awaited mail, since
// a mail dropped from the queue will not get a result that would update it.
nsresult XPCOM_METHOD BaitwardThunderbirdExtension::StopChecking() {
  Entry entry(this);
  try {
    RequestStop();
    GetCheckEngine().ClearQueue();
    // The awaited mail may have been one of the dropped ones: neither cached nor queued now,
    // its status button would stay at "being checked" for good.
    {
      base::ScopedLock awaited(GetAwaitedIdLock());
      std::string id;
      int32_t rating = mail::kRatingNotChecked;
      if (GetAwaitedId(&id) && !LookUpRating(id.c_str(), &rating)) {
        ChangeStatusButton(mail::kRatingNotChecked);
        base::ScopedLock shown(GetShownMailLock());
        mail::MailItem* shownMail = GetShownMail();
        // The shown mail is dropped only if it is the awaited one and still marked as being
        // checked; a different mail or one with a result stays. The id is tested for null before
        // the comparison, which needs a real string.
        if (shownMail && shownMail->GetRating() == mail::kRatingBeingChecked &&
            shownMail->GetMessageId() && id == shownMail->GetMessageId())
          SetShownMail(nullptr);
      }
    }
    (void)GetReportManager().CloseWindows(false);
    (void)ShowMessage(kTitleInformation, kTextCheckWillEnd, kMessageInformation, kNoExtra);
  } catch (...) {
  }
  return NS_OK;
}

// Works on the shown mail if there is one, without looking at the strings. Otherwise it rebuilds
// the mail from them and gives it the stored rating, so that the report has something to show.
nsresult XPCOM_METHOD BaitwardThunderbirdExtension::ShowMailStatus(const char* headers,
                                                                   const char* body,
                                                                   const char* sender,
                                                                   const char* subject,
                                                                   uint32_t errorCode) {
  Entry entry(this);
  try {
    if (errorCode != kExtensionNoError) {
      (void)base::ReportError(ExtensionErrorReportCode(errorCode), base::kOperationShowStatus);
      return NS_OK;
    }
    StopSelectionTimer();
    base::ScopedLock shown(GetShownMailLock());
    if (!GetShownMail()) {
      SetDetailsMail(nullptr);
      std::string awaited;
      if (!GetAwaitedId(&awaited)) {
        // No selection has been announced.
        (void)ShowMessage(kTitleWarning, kTextCannotCheck, kMessageWarning, kNoExtra);
        return NS_OK;
      }
      // The rating of the mail whose headers were given, which is the awaited one whenever
      // its selection was announced.
      int32_t rating = mail::kRatingNotChecked;
      if (!LookUpRating(GetMessageId(headers).c_str(), &rating)) {
        (void)ShowMessage(kTitleInformation, kTextNotCheckedYet, kMessageInformation, kNoExtra);
        return NS_OK;
      }
      ThunderbirdMailPtr mail = ThunderbirdMailPtr::Adopt(new mail::ThunderbirdMail());
      // This method receives no mail key, so -1 stands in its place.
      if (!mail->Fill(headers, body, sender, subject, -1)) {
        (void)ShowMessage(kTitleInformation, kTextNotCheckedYet, kMessageInformation, kNoExtra);
        return NS_OK;
      }
      mail->SetRating(rating);
      SetShownMail(mail.get());
    }
    // The comparison goes by order, not equality: a rating numbered at or above the being-checked
    // value gets the wait message. Keep this in mind when adding ratings.
    if (GetShownMail()->GetRating() >= mail::kRatingBeingChecked) {
      (void)ShowMessage(kTitleStatus, kTextPleaseWait, kMessageStatus, kNoExtra);
      return NS_OK;
    }
    ShowStatusOfShownMail(base::kOperationShowStatus);
  } catch (...) {
  }
  return NS_OK;
}

// Disabling the main window keeps the user from working in it while the modal window is open. The
// exception is swallowed so that the window is enabled again on both paths, but the caller learns
// nothing of the failure; a result set inside modal therefore needs a starting value, as AskYesNo
// gives it.
void BaitwardThunderbirdExtension::WithMainWindowDisabled(const std::function<void()>& modal) {
  HWND mainWindow = GetMainWindow();
  if (mainWindow) EnableWindow(mainWindow, FALSE);
  try {
    modal();
  } catch (...) {
    // A modal window's failure ends here; the main window is enabled again below.
  }
  if (mainWindow) {
    EnableWindow(mainWindow, TRUE);
    SetForegroundWindow(mainWindow);
  }
}

// True means that the question was shown and answered with Yes. When the result is false, ownTexts
// tells a No (true) from a question that could not be shown (false).
bool BaitwardThunderbirdExtension::AskYesNo(uint32_t textId, bool disableMain,
                                            bool* ownTexts) {
  int answer = 0;
  const auto ask = [&] {
    *ownTexts = base::ShowMessageById(textId, kTitleProduct, &answer,
                                      MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
  };
  *ownTexts = false;
  // With the main window disabled, an exception from the box ends in the helper and ownTexts stays
  // false; without it, the exception reaches the caller.
  if (disableMain)
    WithMainWindowDisabled(ask);
  else
    ask();
  return *ownTexts && answer == IDYES;
}

// Asks the script side for the count first, so the user is not questioned about an empty folder. A
// count of 3 leads to the question; 0 or less leads to the error report.
nsresult XPCOM_METHOD BaitwardThunderbirdExtension::EmptyPhishingFolder() {
  Entry entry(this);
  try {
    // The script side answers inside the topic, through SetPhishingCount.
    if (GetPhishingCount() > 0) {
      int answer = 0;
      if (base::ShowMessageById(kTextEmptyFolderQuestion, kTitleProduct, &answer, MB_YESNO) &&
          answer == IDYES)
        SendTopic(kTopicEmptyPhishingFolder, nullptr);
    } else {
      (void)base::ReportError(kErrorFolderAlreadyEmpty, base::kOperationOther);
    }
  } catch (...) {
  }
  return NS_OK;
}

nsresult XPCOM_METHOD BaitwardThunderbirdExtension::ShowSettings() {
  Entry entry(this);
  try {
    (void)GetReportManager().CloseWindows(false);
    WithMainWindowDisabled([] { ShowSettingsModal(); });
  } catch (...) {
  }
  return NS_OK;
}

nsresult XPCOM_METHOD BaitwardThunderbirdExtension::ShowStatistics() {
  Entry entry(this);
  try {
    (void)GetReportManager().CloseWindows(false);
    // The count is fetched inside the modal step, when the main window is already disabled. A
    // negative count such as -1 is shown as 0.
    WithMainWindowDisabled([this] {
      const int32_t count = GetPhishingCount();
      (void)GetReportManager().ShowStatistics(count > 0 ? count : 0);
    });
  } catch (...) {
  }
  return NS_OK;
}

nsresult XPCOM_METHOD BaitwardThunderbirdExtension::ShowHelp() {
  Entry entry(this);
  try {
    (void)windows::OpenHelp(windows::kHelpGeneral);
  } catch (...) {
  }
  return NS_OK;
}

// Clears what the previous selection left behind, then goes by the stored rating. A known rating
// sets the status button and may arm a delayed report, which ShowPendingSelection opens from the
// timer; an unknown one closes the report windows and clears the shown mail.
nsresult XPCOM_METHOD BaitwardThunderbirdExtension::OnMailSelected(const char* headers,
                                                                   const char* body,
                                                                   const char* sender,
                                                                   const char* subject,
                                                                   uint32_t errorCode) {
  Entry entry(this);
  try {
    // OnSelectionTimer reads the pending strings, so its timer ends before they are freed.
    StopSelectionTimer();
    FreePendingTexts();
    // Held until the method is done, so another thread taking this lock does not see the moment
    // between clearing the old id and setting the new one.
    base::ScopedLock awaited(GetAwaitedIdLock());
    SetAwaitedId(nullptr);
    SetDetailsMail(nullptr);
    // Headers and body are required, while sender and subject may be null: ArmSelection then
    // leaves their copies empty.
    if (errorCode != kExtensionNoError || !headers || !body) {
      // The error itself is not reported for a selection.
      (void)GetReportManager().CloseWindows(false);
      ChangeStatusButton(mail::kRatingNotChecked);
      base::ScopedLock shown(GetShownMailLock());
      SetShownMail(nullptr);
      return NS_OK;
    }
    const std::string id = GetMessageId(headers);
    SetAwaitedId(id.c_str());
    try {
      int32_t rating = mail::kRatingNotChecked;
      if (LookUpRating(id.c_str(), &rating)) {
        ChangeStatusButton(static_cast<uint32_t>(rating));
        // Decides whether a report should open by itself. With the setting off, a mail rated as
        // not phishing changes the status button and opens nothing.
        const bool due =
            rating == mail::kRatingPhishing || base::GlobalSettings().GetLinkPanelDisplayAlways();
        base::ScopedLock shown(GetShownMailLock());
        mail::MailItem* shownMail = GetShownMail();
        if (!shownMail) {
          if (due) ArmSelection(headers, body, sender, subject);
        } else if (!shownMail->GetMessageId() || id != shownMail->GetMessageId()) {
          (void)GetReportManager().CloseWindows(false);
          // The shown mail must go before the timer fires, because ShowPendingSelection builds a
          // mail from the pending strings only when none is shown.
          SetShownMail(nullptr);
          if (due) ArmSelection(headers, body, sender, subject);
        } else {
          // The same mail was selected again: the details mail cleared above is put back, and no
          // report is closed or armed.
          SetDetailsMail(shownMail);
        }
      } else {
        (void)GetReportManager().CloseWindows(false);
        {
          base::ScopedLock shown(GetShownMailLock());
          SetShownMail(nullptr);
        }
        ChangeStatusButton(mail::kRatingNotChecked);
      }
    } catch (...) {
      {
        // A failure halfway clears the display as for a mail without a stored rating, so the
        // previous mail does not stay on show.
        base::ScopedLock shown(GetShownMailLock());
        SetShownMail(nullptr);
      }
      (void)GetReportManager().CloseWindows(false);
      ChangeStatusButton(mail::kRatingNotChecked);
    }
  } catch (...) {
  }
  return NS_OK;
}

// The text cannot be returned directly, so it travels in a topic with its id in front to tell the
// script side which request it answers. Id 1109 gives "1109_" followed by the text, or "1109_"
// alone if the text cannot be loaded.
nsresult XPCOM_METHOD BaitwardThunderbirdExtension::LoadResourceString(uint32_t id) {
  Entry entry(this);
  try {
    std::wstring data = std::to_wstring(id) + L"_";
    wchar_t* text = nullptr;
    if (base::LoadResString(id, &text) && text) data += text;
    // The loaded text belongs to this method; deleting a null pointer does nothing, so a failed
    // load needs no case of its own.
    delete[] text;
    SendTopic(kTopicResourceLoaded, data.c_str());
  } catch (...) {
  }
  return NS_OK;
}

// Called by the script side while GetPhishingCount is still sending its topic from within another
// method, so entries of the component must be able to nest.
nsresult XPCOM_METHOD BaitwardThunderbirdExtension::SetPhishingCount(int32_t count) {
  Entry entry(this);
  phishing_folder_count_ = count;
  return NS_OK;
}

}  // namespace host

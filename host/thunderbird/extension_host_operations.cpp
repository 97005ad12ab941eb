// The host operations that the plug-in core calls: observer topics to the script side, the
// posts to the command window, and the manual rating and deletion of the current mail.
#include <string>

#include "foundation/base/locks.h"
#include "foundation/messages/error_report.h"
#include "host/thunderbird/baitward_thunderbird_extension.h"
#include "host/thunderbird/observer_topics.h"
#include "host/xpcom/observer_topic.h"

namespace host {

namespace {

constexpr uint32_t kTextRatePhishingQuestion = 1132;
constexpr uint32_t kTextRateNotPhishingQuestion = 1133;
constexpr uint32_t kTextDeleteQuestion = 1109;
constexpr int kErrorCannotDelete = 51;

}  // namespace

// A topic that is dropped or fails leaves no trace for the caller, so no code after a SendTopic
// may assume that the script side acted.
void BaitwardThunderbirdExtension::SendTopic(const char* topic, const wchar_t* data) {
  // The script side's observers belong to the user-interface thread; nothing goes out while
  // the component is being destroyed.
  if (destroying_ || GetCurrentThreadId() != ui_thread_id_) return;
  (void)NotifyObserverTopic(topic, data);
}

bool BaitwardThunderbirdExtension::InitHost() { return true; }

void BaitwardThunderbirdExtension::ChangeStatusButton(uint32_t status) {
  const std::wstring digit = std::to_wstring(status);
  SendTopic(kTopicChangeStatusButton, digit.c_str());
}

void BaitwardThunderbirdExtension::PostStatus(uint32_t status) {
  (void)PostHostCommand(kHostStatus, static_cast<uint16_t>(status));
}

void BaitwardThunderbirdExtension::MassMoveToPhishingFolder(ResultList** list) {
  if (!list || !*list) return;
  const std::wstring data = BuildMassMoveData(*list);
  SendTopic(kTopicMassMoveToPhishingFolder, data.c_str());
}

// The answer arrives through SetPhishingCount while the topic is still being sent, and the field
// is read right after it. When the topic is dropped or stays unanswered, the result is the count
// stored last.
int32_t BaitwardThunderbirdExtension::GetPhishingCount() {
  SendTopic(kTopicGetPhishingCount, nullptr);
  return phishing_folder_count_;
}

void BaitwardThunderbirdExtension::InitToolbarStrings() {
  SendTopic(kTopicInitToolbarStrings, nullptr);
}

// A rate of 1 asks to mark the mail as phishing, 0 as not phishing, and -1 proposes a change that
// depends on the present rating. The result tells whether a question was due, not whether the
// rating changed.
bool BaitwardThunderbirdExtension::RateCurrentMail(int32_t rate) {
  mail::MailItem* mail;
  mail::MailRating old;
  {
    // The lock covers the reading of the mail and its rating but not the question, which may stay
    // open for as long as the user likes.
    base::ScopedLock shown(GetShownMailLock());
    mail = GetDetailsMail();
    if (!mail || !GetShownMail()) return false;
    old = mail->GetRating();
    mail->AddRef();  // held while the question is open: the details mail may change
  }
  const bool ask = rate == -1;
  bool asked = false;
  // With -1, a mail rated phishing fails this test and gets the "not phishing" question below,
  // while one rated not phishing gets the phishing question here. A mail that already has the
  // requested rating, or whose check failed, gets none.
  if (old != mail::kRatingPhishing && old != mail::kRatingFailed && (rate == 1 || ask)) {
    asked = true;
    ConfirmManualRating(mail, old, mail::kRatingPhishing, kTextRatePhishingQuestion, ask);
  } else if (old != mail::kRatingNoPhishing && old != mail::kRatingFailed &&
             (rate == 0 || ask)) {
    asked = true;
    ConfirmManualRating(mail, old, mail::kRatingNoPhishing, kTextRateNotPhishingQuestion, ask);
  }
  mail->Release();
  return asked;
}

// The caller passes the old rating because the mail already carries the new one when
// CountManualRating needs both. The ask flag does not suppress the question; it decides whether
// the main window is disabled meanwhile.
void BaitwardThunderbirdExtension::ConfirmManualRating(mail::MailItem* mail,
                                                       mail::MailRating old,
                                                       mail::MailRating rating, uint32_t textId,
                                                       bool ask) {
  bool ownTexts = false;
  // A question that could not be shown ends like a No, so ownTexts is not looked at here.
  if (!AskYesNo(textId, ask, &ownTexts)) return;
  // A status that cannot be stored changes nothing else.
  if (!GetCheckEngine().SetMailStatus(mail->GetMessageId(), rating)) return;
  mail->SetRating(rating);
  (void)CountManualRating(old, rating);
  (void)GetCheckEngine().CountMailDomains(mail);
  if (rating == mail::kRatingPhishing) SendTopic(kTopicMoveToPhishingFolder, nullptr);
  ChangeStatusButton(static_cast<uint32_t>(rating));
  RequestStatusReport();
}

// True means the request was dealt with, and that includes a No from the user. False means that
// the question could not be shown or that there was no shown mail to delete.
bool BaitwardThunderbirdExtension::DeleteCurrentMail() {
  bool ownTexts = false;
  const bool yes = AskYesNo(kTextDeleteQuestion, true, &ownTexts);
  if (!ownTexts) return false;
  if (!yes) return true;
  bool hasShownMail;
  {
    // Looked up after the answer, since the shown mail may have changed while the question was
    // open.
    base::ScopedLock shown(GetShownMailLock());
    hasShownMail = GetShownMail() != nullptr;
  }
  if (!hasShownMail) {
    (void)base::ReportError(kErrorCannotDelete, base::kOperationOther);
    return false;
  }
  SendTopic(kTopicDeleteCurrentMail, nullptr);
  return true;
}

void BaitwardThunderbirdExtension::RequestStatusReport() {
  SendTopic(kTopicShowStatusReport, nullptr);
}

void BaitwardThunderbirdExtension::PostShowReport(uint32_t mailId) {
  // The command carries 16 bits of the id, so an id must lie within 0 to 65535 to arrive whole.
  if (GetCommandWindow()) (void)PostHostCommand(kHostShowReport, static_cast<uint16_t>(mailId));
}

void BaitwardThunderbirdExtension::SetStopButton(bool on) {
  SendTopic(kTopicSetStopButton, on ? L"1" : L"0");
}

}  // namespace host

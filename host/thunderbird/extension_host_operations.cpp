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

int32_t BaitwardThunderbirdExtension::GetPhishingCount() {
  SendTopic(kTopicGetPhishingCount, nullptr);
  return phishing_folder_count_;
}

void BaitwardThunderbirdExtension::InitToolbarStrings() {
  SendTopic(kTopicInitToolbarStrings, nullptr);
}

bool BaitwardThunderbirdExtension::RateCurrentMail(int32_t rate) {
  mail::MailItem* mail;
  mail::MailRating old;
  {
    base::ScopedLock shown(GetShownMailLock());
    mail = GetDetailsMail();
    if (!mail || !GetShownMail()) return false;
    old = mail->GetRating();
    mail->AddRef();  // held while the question is open: the details mail may change
  }
  const bool ask = rate == -1;
  bool asked = false;
  bool ownTexts = false;
  if (old != mail::kRatingPhishing && old != mail::kRatingFailed && (rate == 1 || ask)) {
    asked = true;
    if (AskYesNo(kTextRatePhishingQuestion, ask, &ownTexts) &&
        GetCheckEngine().SetMailStatus(mail->GetMessageId(), mail::kRatingPhishing)) {
      mail->SetRating(mail::kRatingPhishing);
      (void)CountManualRating(old, mail::kRatingPhishing);
      (void)GetCheckEngine().CountMailDomains(mail);
      SendTopic(kTopicMoveToPhishingFolder, nullptr);
      ChangeStatusButton(mail::kRatingPhishing);
      RequestStatusReport();
    }
  } else if (old != mail::kRatingNoPhishing && old != mail::kRatingFailed &&
             (rate == 0 || ask)) {
    asked = true;
    if (AskYesNo(kTextRateNotPhishingQuestion, ask, &ownTexts) &&
        GetCheckEngine().SetMailStatus(mail->GetMessageId(), mail::kRatingNoPhishing)) {
      mail->SetRating(mail::kRatingNoPhishing);
      (void)CountManualRating(old, mail::kRatingNoPhishing);
      (void)GetCheckEngine().CountMailDomains(mail);
      ChangeStatusButton(mail::kRatingNoPhishing);
      RequestStatusReport();
    }
  }
  mail->Release();
  return asked;
}

bool BaitwardThunderbirdExtension::DeleteCurrentMail() {
  bool ownTexts = false;
  const bool yes = AskYesNo(kTextDeleteQuestion, true, &ownTexts);
  if (!ownTexts) return false;
  if (!yes) return true;
  bool hasShownMail;
  {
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
  if (GetCommandWindow()) (void)PostHostCommand(kHostShowReport, static_cast<uint16_t>(mailId));
}

void BaitwardThunderbirdExtension::SetStopButton(bool on) {
  SendTopic(kTopicSetStopButton, on ? L"1" : L"0");
}

}  // namespace host

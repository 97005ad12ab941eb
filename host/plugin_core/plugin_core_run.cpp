// Check runs: the worker's listener operations, the counters and the progress, the end of a
// run on the user-interface thread, and the run summary's data.
#include "foundation/base/platform.h"

#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/messages/error_report.h"
#include "host/plugin_core/core_texts.h"
#include "host/plugin_core/plugin_core.h"
#include "resources/string_ids.h"

namespace host {

namespace {

// Adds one to the count of a rating in memory (the engine's CountRating does the same and
// stores).
void AddToCounts(mail::MailRating rating, uint32_t* phishing, uint32_t* possibly,
                 uint32_t* noPhishing, uint32_t* manual) {
  // A rating without a case here, kRatingFailed among them, changes no count; CountManualRating
  // relies on that when it only wants the totals stored.
  switch (rating) {
    case mail::kRatingNoPhishing: ++*noPhishing; break;
    case mail::kRatingPhishing: ++*phishing; break;
    case mail::kRatingPossiblyPhishing:
    case mail::kRatingPossiblyPhishingAlso: ++*possibly; break;
    case mail::kRatingManualCheck: ++*manual; break;
    default: break;
  }
}

// Stops at 0, because an unsigned count taken below it would wrap to 4294967295.
void TakeOne(uint32_t* count) {
  if (*count > 0) --*count;
}


}  // namespace

// Both callers hold counters_lock_. Until a read succeeds, each call tries again, so a database
// that is unreadable at first is picked up by a later mail.
void PluginCore::ReadCountsIfNeeded() {
  if (counts_read_) return;
  // The database itself tells a missing row (a new database: totals 0, written by the first
  // count) from a failed read (nothing is stored until a read succeeds).
  int phishing = 0, possibly = 0, noPhishing = 0, manual = 0;
  const storage::CacheResult read = check_engine_.GetStats(&phishing, &possibly, &noPhishing, &manual);
  if (read == storage::kCacheNoRow) {
    phishing = possibly = noPhishing = manual = 0;
  } else if (read != storage::kCacheDone) {
    // counts_read_ stays false, which keeps OnMailChecked and CountManualRating from storing
    // totals that lack the saved part.
    return;
  }
  // What was counted while the totals could not be read joins them.
  phishing_count_ += static_cast<uint32_t>(std::max(phishing, 0));
  // Added, not assigned: 2 counted in memory and 40 stored give 42. A negative stored value counts
  // as 0, as the cast would turn it into a huge number.
  possibly_count_ += static_cast<uint32_t>(std::max(possibly, 0));
  no_phishing_count_ += static_cast<uint32_t>(std::max(noPhishing, 0));
  manual_count_ += static_cast<uint32_t>(std::max(manual, 0));
  // Set once the stored totals are in, so they are added a single time.
  counts_read_ = true;
}

// The record is made before the lock is taken, so the lists are held just for the append. If none
// can be made, the mail is missing from the summary but its caller still counts it as done.
void PluginCore::AddResult(mail::MailItem* mail, mail::MailRating rating, uint32_t checkFlags) {
  std::unique_ptr<CheckResult> result = MakeCheckResult(mail, rating, checkFlags);
  if (!result) return;
  base::ScopedLock lists(&lists_lock_);
  (void)AppendResult(current_results_, std::move(result));
}

// Takes counters_lock_ itself, so callers leave their own counters block first. The window handle
// is copied under the lock and used after it.
void PluginCore::ShowProgress() {
  HWND window = nullptr;
  {
    base::ScopedLock counters(&counters_lock_);
    if (!progress_) return;
    progress_->SetCounts(phishing_count_, no_phishing_count_, possibly_count_, manual_count_,
                         false);
    progress_->SetPosition(done_);
    window = progress_->GetHandle();
  }
  // Does not wait for the paint; a window gone meanwhile makes it fail harmlessly.
  if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
}

void PluginCore::OnMailChecked(mail::MailItem* mail) {
  // A null mail adds no record and no rating, yet still raises done_; otherwise HandleRunFinished
  // would wait for it forever.
  const mail::MailRating rating = mail ? mail->GetRating() : mail::kRatingFailed;
  // The record before the count: a run's end that sees the mail done finds its record.
  if (mail) AddResult(mail, rating, 0);
  {
    base::ScopedLock counters(&counters_lock_);
    if (mail) {
      ReadCountsIfNeeded();
      // Once the totals are known the engine counts and stores them; before that the rating is
      // kept in memory, to be merged by ReadCountsIfNeeded.
      if (counts_read_)
        (void)check_engine_.CountRating(rating, &phishing_count_, &possibly_count_,
                                        &no_phishing_count_, &manual_count_);
      else
        AddToCounts(rating, &phishing_count_, &possibly_count_, &no_phishing_count_,
                    &manual_count_);
    }
    ++done_;
  }
  ShowProgress();
  // Other mails of the run end here: only the awaited one changes the status and, if it is still
  // shown, the shown mail's rating.
  if (!mail || !IsAwaitedMessageId(mail->GetMessageId())) return;
  PostStatus(static_cast<uint32_t>(rating));
  base::ScopedLock shown(&shown_mail_lock_);
  // Only the mail that was checked gets its rating: the user may have selected another one.
  if (shown_mail_ && shown_mail_->GetMessageId() && mail->GetMessageId() &&
      std::strcmp(shown_mail_->GetMessageId(), mail->GetMessageId()) == 0)
    shown_mail_->SetRating(rating);
}

// Leaves the four rating totals alone. error_in_run_ later makes HandleRunFinished choose the
// summary, where the failed mail is counted as an error.
void PluginCore::OnMailCheckFailed(mail::MailItem* mail, int32_t) {
  // The record before the count, as in OnMailChecked.
  if (mail) AddResult(mail, mail::kRatingFailed, mail->GetCheckFlags());
  {
    base::ScopedLock counters(&counters_lock_);
    error_in_run_ = true;
    ++done_;
  }
  ShowProgress();
  if (mail && IsAwaitedMessageId(mail->GetMessageId())) PostStatus(mail::kRatingNotChecked);
}

void PluginCore::OnMailProgress(mail::MailItem* mail, int32_t step) {
  if (!mail) return;
  const int32_t domains = mail->GetLinks()->GetDomainCount();
  HWND window = nullptr;
  {
    base::ScopedLock counters(&counters_lock_);
    if (!progress_) return;
    // Moves the bar within one mail: with 2 mails done, 3 domains and step 1 the position is 2 +
    // 1/4 = 2.25. The added 1 keeps the divisor above 0 for a mail without links, and the cast
    // avoids integer division.
    progress_->SetPosition(done_ + static_cast<double>(step) / (domains + 1));
    window = progress_->GetHandle();
  }
  if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
}

// Only posts; the lists, windows and counters are dealt with in HandleRunFinished when the command
// is taken from the queue.
void PluginCore::OnRunFinished() {
  // Not attached yet: the run's end is not processed.
  (void)PostHostCommand(kHostRunFinished, 0);
}

void PluginCore::OnThreadStart() {
  // COM is set up per thread, and every successful CoInitialize, S_FALSE included, needs its own
  // CoUninitialize. The flag records whether OnThreadStop owes one.
  com_initialized_ = SUCCEEDED(CoInitialize(nullptr));
}

void PluginCore::OnThreadStop() {
  if (com_initialized_) CoUninitialize();
  com_initialized_ = false;
}

// Closes a run in a fixed order: check that it is really over, hand its records to
// previous_results_, choose the window, then clear the counters for the next run.
void PluginCore::HandleRunFinished() {
  {
    // With 3 mails in the run and 2 done this returns and leaves everything as it is; a requested
    // stop goes on regardless of the count.
    base::ScopedLock lists(&lists_lock_);
    base::ScopedLock counters(&counters_lock_);
    // A mail queued while this 740 was on its way is still to report: its own 740 follows.
    if (!stop_requested_ && done_ < mails_in_run_) return;
  }
  SetStopButton(false);
  stop_requested_ = false;
  {
    base::ScopedLock lists(&lists_lock_);
    base::ScopedLock counters(&counters_lock_);
    // An end message with no mails and no records, such as a second one after the counters were
    // cleared, must not show the previous results again.
    if (mails_in_run_ == 0 && (!current_results_ || current_results_->empty())) {
      done_ = 0;
      error_in_run_ = false;
      return;
    }
  }
  {
    base::ScopedLock lists(&lists_lock_);
    if (report_manager_.IsSummaryOpen() && previous_results_) {
      // The open summary belongs to the previous records; this run's join them.
      (void)AppendResults(previous_results_, current_results_);
    } else {
      // The records change hands by pointer: the old list is freed, this run's becomes the
      // previous one, which the summary and the mass move use, and the next run gets a new list.
      FreeResultList(&previous_results_);
      previous_results_ = current_results_;
      current_results_ = new (std::nothrow) ResultList();
    }
  }
  StopSelectionTimer();
  report_manager_.HideStatusReport();
  {
    // Locks are nested in the order awaited, shown, lists, counters; taking them in another order
    // elsewhere could deadlock.
    base::ScopedLock awaited(&awaited_id_lock_);
    base::ScopedLock shown(&shown_mail_lock_);
    base::ScopedLock lists(&lists_lock_);
    bool errorInRun;
    {
      base::ScopedLock counters(&counters_lock_);
      errorInRun = error_in_run_;
    }
    // A run of just the shown mail, without errors and not rated Phishing in either place, gets
    // the status report; any other outcome gets the summary.
    const bool onlyShownMail =
        previous_results_ && previous_results_->size() == 1 && !errorInRun && shown_mail_ &&
        SameMessageId(*previous_results_->front(), shown_mail_->GetMessageId()) &&
        previous_results_->front()->rating != mail::kRatingPhishing &&
        shown_mail_->GetRating() != mail::kRatingPhishing;
    if (onlyShownMail) {
      // The awaited lock stays held for RequestStatusReport, as in HandleShowReportCommand; the
      // other two are released first.
      lists.Unlock();
      shown.Unlock();
      RequestStatusReport();
    } else {
      // ShowRunSummary takes the lists lock itself and opens a window, so none of the three locks
      // is kept.
      lists.Unlock();
      shown.Unlock();
      awaited.Unlock();
      (void)ShowRunSummary();
    }
  }
  {
    // Cleared only now, because error_in_run_ was still needed to choose the window.
    base::ScopedLock counters(&counters_lock_);
    error_in_run_ = false;
    done_ = 0;
    mails_in_run_ = 0;
  }
  if (!progress_) return;
  {
    base::ScopedLock counters(&counters_lock_);
    progress_->SetPosition(0);
    progress_->SetMaximum(0);
  }
  progress_->Redraw();
  auto* info = new (std::nothrow) engine::UpdateInfo();
  if (!info) return;
  (void)check_engine_.CheckForUpdate(&info);
  // The pointer was passed by address, so this frees whatever the call left in it; null is
  // harmless.
  delete info;
}

// The summary is filled under the lock and shown after it. The result tells whether it could be
// built, not whether the window appeared.
bool PluginCore::ShowRunSummary() {
  windows::RunSummary summary;
  bool built;
  {
    base::ScopedLock lists(&lists_lock_);
    built = BuildReportSummary(previous_results_, &summary);
  }
  if (!built) {
    (void)base::ReportError(kErrorSummaryUnavailable, base::kOperationOther);
    return false;
  }
  (void)report_manager_.ShowSummary(&summary, static_cast<uint32_t>(-1));
  return true;
}

// The caller holds lists_lock_. Returns false for a null or empty list or a missing text, and
// summary may then be partly filled.
bool PluginCore::BuildReportSummary(const ResultList* list, windows::RunSummary* summary) {
  if (!list || !summary) return false;
  uint32_t noPhishing = 0, phishing = 0, possibly = 0, manual = 0, errors = 0;
  for (const auto& result : *list) {
    switch (result->rating) {
      case mail::kRatingNoPhishing: ++noPhishing; break;
      case mail::kRatingPhishing: ++phishing; break;
      case mail::kRatingPossiblyPhishing:
      case mail::kRatingPossiblyPhishingAlso: ++possibly; break;
      case mail::kRatingManualCheck: ++manual; break;
      // Everything unlisted is an error, so the five numbers add up to the total: ratings No
      // Phishing twice, Phishing, Possibly and Failed give counts {2, 0, 1, 1}, errorCount 1 and a
      // headline for 5.
      default: ++errors; break;
    }
  }
  const uint32_t total = static_cast<uint32_t>(list->size());
  if (total == 0) return false;
  std::unique_ptr<wchar_t[]> format = LoadText(IDS_SUMMARY_HEADLINE);
  summary->headline = FormatCount(format.get(), total);
  if (!summary->headline) return false;
  summary->counts[0] = noPhishing;
  summary->counts[1] = manual;
  summary->counts[2] = possibly;
  summary->counts[3] = phishing;
  summary->errorCount = errors;
  // Each label's index must match its count's index above.
  summary->labels[3] = LoadText(IDS_SUMMARY_PHISHING);
  summary->labels[2] = LoadText(IDS_SUMMARY_POSSIBLY_PHISHING);
  summary->labels[1] = LoadText(IDS_SUMMARY_MANUAL);
  summary->labels[0] = LoadText(IDS_SUMMARY_NOT_PHISHING);
  summary->errorLabel = LoadText(IDS_SUMMARY_ERRORS);
  summary->closeText = LoadText(IDS_CLOSE_WINDOW);
  summary->note = LoadText(IDS_SUMMARY_NOTE);
  for (const auto& label : summary->labels)
    if (!label) return false;
  return summary->errorLabel && summary->closeText && summary->note;
}

void PluginCore::AddMailToRun() {
  {
    base::ScopedLock counters(&counters_lock_);
    // HandleRunFinished compares this number with done_ to tell whether the run is over, and it is
    // also the bar's maximum.
    ++mails_in_run_;
    if (progress_) progress_->SetMaximum(mails_in_run_);
  }
  if (progress_) progress_->Redraw();
}

void PluginCore::RemoveMailFromRun() {
  {
    base::ScopedLock counters(&counters_lock_);
    // Stays at 0 when no mail is left to take away.
    TakeOne(&mails_in_run_);
    if (progress_) progress_->SetMaximum(mails_in_run_);
  }
  if (progress_) progress_->Redraw();
}

// Moves one mail between totals: No Phishing 10 and Phishing 4 become 9 and 5 when the user rates
// it Phishing. Returns true only if the new totals were stored.
bool PluginCore::CountManualRating(mail::MailRating oldRating, mail::MailRating newRating) {
  bool stored = false;
  {
    base::ScopedLock counters(&counters_lock_);
    // The stored totals first, so that the change applies to them.
    ReadCountsIfNeeded();
    uint32_t* oldCount;
    switch (oldRating) {
      case mail::kRatingNoPhishing: oldCount = &no_phishing_count_; break;
      case mail::kRatingPhishing: oldCount = &phishing_count_; break;
      case mail::kRatingManualCheck: oldCount = &manual_count_; break;
      // Takes both Possibly ratings and any old rating not named above.
      default: oldCount = &possibly_count_; break;
    }
    TakeOne(oldCount);
    AddToCounts(newRating, &phishing_count_, &possibly_count_, &no_phishing_count_,
                &manual_count_);
    // The totals are already changed, so kRatingFailed is passed to store them without counting
    // another mail.
    if (counts_read_)
      stored = check_engine_.CountRating(mail::kRatingFailed, &phishing_count_, &possibly_count_,
                                         &no_phishing_count_, &manual_count_) ==
               engine::kCacheAnswerFound;
    if (progress_)
      progress_->SetCounts(phishing_count_, no_phishing_count_, possibly_count_, manual_count_,
                           false);
  }
  if (progress_) progress_->Redraw();
  return stored;
}

void PluginCore::GetRatingCounts(uint32_t* phishing, uint32_t* possibly, uint32_t* noPhishing,
                                 uint32_t* manual) {
  // One lock for all four, so they belong to the same moment. Nothing is read from the database
  // here: before the first successful read they hold only what was counted in memory.
  base::ScopedLock counters(&counters_lock_);
  *phishing = phishing_count_;
  *possibly = possibly_count_;
  *noPhishing = no_phishing_count_;
  *manual = manual_count_;
}

}  // namespace host

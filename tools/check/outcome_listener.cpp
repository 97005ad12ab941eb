/*
 * Turns the worker's callbacks into a map of outcomes that another thread collects one mail at a
 * time. A final result is stored together with a fresh report time, while progress renews only the
 * time; both then set the event. Wait removes the entry it returns.
 */
#include "tools/check/outcome_listener.h"

#include <objbase.h>

namespace tools {

OutcomeListener::OutcomeListener()
    : last_report_(GetTickCount64()), reported_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

void OutcomeListener::OnThreadStart() {
  // The domain documents are built and read with MSXML on this thread.
  com_initialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  // The idle time counts from here, not from the listener's construction.
  Touch();
}

void OutcomeListener::OnThreadStop() {
  if (com_initialised_) CoUninitialize();
  com_initialised_ = false;
}

void OutcomeListener::OnMailChecked(mail::MailItem* mail) {
  CheckOutcome outcome;
  outcome.done = true;
  outcome.checked = true;
  Record(mail, outcome);
}

void OutcomeListener::OnMailCheckFailed(mail::MailItem* mail, int32_t code) {
  CheckOutcome outcome;
  outcome.done = true;
  outcome.code = code;
  Record(mail, outcome);
}

void OutcomeListener::OnMailProgress(mail::MailItem*, int32_t) { Touch(); }

void OutcomeListener::Record(mail::MailItem* mail, const CheckOutcome& outcome) {
  {
    base::ScopedLock lock(&lock_);
    outcomes_[mail] = outcome;
    last_report_ = GetTickCount64();
  }
  SetEvent(reported_.Get());
}

void OutcomeListener::Touch() {
  {
    base::ScopedLock lock(&lock_);
    last_report_ = GetTickCount64();
  }
  SetEvent(reported_.Get());
}

bool OutcomeListener::Wait(mail::MailItem* mail, uint32_t idleMs, CheckOutcome* outcome) {
  for (;;) {
    {
      base::ScopedLock lock(&lock_);
      const auto found = outcomes_.find(mail);
      if (found != outcomes_.end()) {
        *outcome = found->second;
        outcomes_.erase(found);
        return true;
      }
      // Tested after the map, so a stored outcome is returned even after a long silence.
      if (GetTickCount64() - last_report_ > idleMs) return false;
    }
    // The 250 ms limit brings the loop back to the idle test when no report sets the event.
    WaitForSingleObject(reported_.Get(), 250);
  }
}

}  // namespace tools

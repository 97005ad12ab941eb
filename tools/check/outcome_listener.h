// The check program's listener: what the plug-in core does on the worker thread, reduced to
// what a command-line run needs. It initialises COM for the worker when the worker starts,
// records each mail's outcome (checked, or failed with its code) and the time of the last
// report, and wakes the main thread, which waits for one mail at a time.
//
// Threads: the CheckListener operations run on the worker; Wait on the main thread. The
// outcomes are guarded by the listener's lock. Mails are keyed by address: the program keeps
// a reference to each queued mail until its outcome has been read.
#pragma once

#include <cstdint>
#include <map>

#include "engine/check_engine/check_listener.h"
#include "foundation/base/locks.h"
#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

namespace tools {

struct CheckOutcome {
  bool done = false;
  bool checked = false;  // OnMailChecked; else failed with code
  int32_t code = 0;
};

class OutcomeListener final : public engine::CheckListener {
 public:
  OutcomeListener();
  OutcomeListener(const OutcomeListener&) = delete;
  OutcomeListener& operator=(const OutcomeListener&) = delete;

  void OnMailChecked(mail::MailItem* mail) override;
  void OnMailCheckFailed(mail::MailItem* mail, int32_t code) override;
  void OnMailProgress(mail::MailItem* mail, int32_t step) override;
  void OnRunFinished() override {}
  void OnThreadStart() override;
  void OnThreadStop() override;

  // Waits for the mail's outcome while the worker keeps reporting: false when no report at
  // all came for idleMs (the worker is stuck), true with *outcome once the mail is done.
  bool Wait(mail::MailItem* mail, uint32_t idleMs, CheckOutcome* outcome);

 private:
  void Record(mail::MailItem* mail, const CheckOutcome& outcome);
  void Touch();

  base::CriticalSection lock_;
  std::map<mail::MailItem*, CheckOutcome> outcomes_;
  uint64_t last_report_ = 0;  // GetTickCount64 of the last report
  base::ScopedKernelHandle reported_;  // auto-reset, set on every report
  bool com_initialised_ = false;
};

}  // namespace tools

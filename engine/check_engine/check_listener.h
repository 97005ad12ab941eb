// The interface through which the job-queue worker reports: a mail checked or failed, the
// progress of a mail, the end of a run (the queue ran empty), and the worker's own start and
// stop. Every operation is called on the worker thread, never under the queue's lock; an
// implementation hands whatever concerns windows to its own thread. The plug-in core
// implements it. The slots are these six operations in this order; listeners are never deleted
// through this interface.
#pragma once

#include <cstdint>

namespace mail {
class MailItem;
}

namespace engine {

class CheckListener {
 public:
  // The mail's check ended with a rating (on the mail).
  virtual void OnMailChecked(mail::MailItem* mail) = 0;
  // The mail's check failed with code (not 0).
  virtual void OnMailCheckFailed(mail::MailItem* mail, int32_t code) = 0;
  // The mail finished its step-th stage.
  virtual void OnMailProgress(mail::MailItem* mail, int32_t step) = 0;
  // The queue ran empty.
  virtual void OnRunFinished() = 0;
  // The first call on the worker thread (the core initialises COM there).
  virtual void OnThreadStart() = 0;
  // The last call on the worker thread; not made when the worker was ended by force.
  virtual void OnThreadStop() = 0;

 protected:
  ~CheckListener() = default;
};

}  // namespace engine

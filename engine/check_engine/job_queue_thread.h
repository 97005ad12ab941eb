// One background thread over a first-in, first-out queue of jobs (mails): it takes them one at
// a time, hands each to the derived class's ProcessJob, reports the outcome to the listener and
// releases the job. The engine's mail check worker derives from it.
//
// Threads: the user-interface thread calls everything but Run and NotifyProgress, which run on
// the worker. The lock guards the queue and the current job and is held only for queue
// operations, the current job and a job's release, never while ProcessJob or a listener call
// runs, so the user-interface thread never waits for a check.
//
// Ownership: Add takes over the caller's reference to a job it accepts; the queue releases it
// (MailItem::Release) after the job's report, when the queue is cleared, or when the worker was
// ended by force. A refused Add leaves the reference with the caller.
//
// Stopping: Stop discards the queue, signals the stop event and waits 5000 ms for the thread.
// After that it ends the thread by force only while the worker is inside a StopGuard (an
// outside call that cannot be cancelled, where the worker holds no lock of ours); otherwise it
// waits on in short steps, since the worker tests the stop event between its steps. A thread
// ended by force makes no further listener call. A derived class stops the thread in its own
// destructor: the base's destructor stops it too, but by then the derived part is gone.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "engine/check_engine/check_listener.h"
#include "engine/check_engine/stop_guard.h"
#include "foundation/base/locks.h"
#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

namespace mail {
class MailItem;
}

namespace engine {

class JobQueueThread {
 public:
  // The failure code reported for a job whose ProcessJob threw.
  static constexpr int32_t kJobThrew = -1;
  // Stop waits this long for the thread before it may end it by force...
  static constexpr DWORD kStopWaitMs = 5000;
  // ...and afterwards in steps of this length until it ends or can be ended.
  static constexpr DWORD kStopStepMs = 50;

  // listener may be NULL: jobs are then processed and released without reports.
  explicit JobQueueThread(CheckListener* listener);
  JobQueueThread(const JobQueueThread&) = delete;
  JobQueueThread& operator=(const JobQueueThread&) = delete;

  // Creates the work and stop events and the thread; false when any of them fails or a thread
  // already exists.
  [[nodiscard]] bool Start();
  // False for NULL and for a job equal to the current or a queued one (the caller keeps it).
  [[nodiscard]] bool Add(mail::MailItem* job);
  // Whether a job equal to job is queued or under way; false for NULL.
  bool IsQueued(mail::MailItem* job);
  // The previous listener.
  CheckListener* SetListener(CheckListener* listener);
  // Releases every queued job, oldest first, without reports; the current job goes on.
  void ClearQueue();
  // Nothing to do when never started or already stopped.
  void Stop();
  // Whether the thread exists and has not ended.
  bool IsRunning() const;
  // Whether the last Stop ended the thread by force: what the worker was using from outside
  // (a session of an outside library) is then in an unknown state.
  bool WasEndedByForce() const { return ended_by_force_; }

  // Worker thread: reports the job's finished step-th stage.
  void NotifyProgress(mail::MailItem* job, int32_t step);

 protected:
  // The thread's body.
  virtual uint32_t Run();
  // 0: the job ended with a result; any other value is its failure code.
  virtual int32_t ProcessJob(mail::MailItem* job) = 0;
  // Whether two jobs stand for the same work; the base answers false.
  virtual bool IsSameJob(mail::MailItem* a, mail::MailItem* b);

 public:
  virtual ~JobQueueThread();

 protected:
  // Worker thread: the state to put StopGuards on around outside calls.
  StopGuardState& GetStopGuardState() { return guard_state_; }
  // Worker thread: whether Stop has been asked (the stop event, tested without waiting).
  bool IsStopRequested() const;

 private:
  static DWORD WINAPI ThreadProc(void* self);
  // The lock is held.
  bool IsQueuedOrActive(mail::MailItem* job);
  // Takes the oldest job as the current one; NULL (and the work event reset) when none.
  mail::MailItem* TakeNextJob();
  void FinishJob(mail::MailItem* job);
  template <typename Call>
  void Report(Call call);
  // After the first wait of Stop: waits in steps, or claims the worker and ends it.
  void WaitOrEndByForce();

  std::deque<mail::MailItem*> queue_;
  mail::MailItem* current_job_ = nullptr;
  base::CriticalSection lock_;
  base::ScopedKernelHandle thread_;
  uint32_t thread_id_ = 0;
  base::ScopedKernelHandle work_event_;  // manual reset
  std::atomic<CheckListener*> listener_;
  base::ScopedKernelHandle stop_event_;  // manual reset
  StopGuardState guard_state_;
  bool ended_by_force_ = false;
};

}  // namespace engine

/*
 * Runs queued mails one at a time on a worker thread while another thread feeds, queries and stops
 * it. A job goes from Add into the queue, through TakeNextJob into the current-job slot, then
 * through ProcessJob and a report to FinishJob, which drops its reference. Add and TakeNextJob
 * change the queue and the work event under one lock, so a job added while the worker goes idle is
 * not missed. Stop empties the queue first, leaving at most the current job to wait for.
 */
#include "engine/check_engine/job_queue_thread.h"

#include "foundation/base/dcheck.h"
#include "mail/mail_item/mail_item.h"

namespace engine {

JobQueueThread::JobQueueThread(CheckListener* listener) : listener_(listener) {}

JobQueueThread::~JobQueueThread() { Stop(); }

bool JobQueueThread::Start() {
  if (thread_) return false;
  work_event_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!work_event_) return false;
  stop_event_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stop_event_) return false;
  // A claim left by an earlier forced end is final until this reset; without it the new worker
  // would hang at its first StopGuard.
  guard_state_.Reset();
  ended_by_force_ = false;
  DWORD id = 0;
  thread_.Reset(CreateThread(nullptr, 0, &JobQueueThread::ThreadProc, this, 0, &id));
  thread_id_ = thread_ ? id : 0;
  return thread_.IsValid();
}

DWORD WINAPI JobQueueThread::ThreadProc(void* self) {
  // Nothing may unwind into the system's thread start.
  try {
    static_cast<JobQueueThread*>(self)->Run();
  } catch (...) {
  }
  return 0;
}

bool JobQueueThread::Add(mail::MailItem* job) {
  if (!job) return false;
  base::ScopedLock lock(&lock_);
  try {
    if (IsQueuedOrActive(job)) return false;
    queue_.push_back(job);
  } catch (...) {
    return false;  // out of memory, or a comparison that threw: the caller keeps the job
  }
  SetEvent(work_event_.Get());
  return true;
}

bool JobQueueThread::IsQueuedOrActive(mail::MailItem* job) {
  // The current job has already left the queue, so it needs its own test.
  if (current_job_ && IsSameJob(job, current_job_)) return true;
  for (mail::MailItem* queued : queue_) {
    if (IsSameJob(job, queued)) return true;
  }
  return false;
}

bool JobQueueThread::IsQueued(mail::MailItem* job) {
  if (!job) return false;
  base::ScopedLock lock(&lock_);
  try {
    return IsQueuedOrActive(job);
  } catch (...) {
    return false;
  }
}

bool JobQueueThread::IsSameJob(mail::MailItem*, mail::MailItem*) { return false; }

CheckListener* JobQueueThread::SetListener(CheckListener* listener) {
  // A report under way may have loaded the old pointer already, so the previous listener can still
  // be called after this returns.
  return listener_.exchange(listener);
}

void JobQueueThread::ClearQueue() {
  base::ScopedLock lock(&lock_);
  for (mail::MailItem* job : queue_) job->Release();
  queue_.clear();
}

bool JobQueueThread::IsRunning() const {
  return thread_ && WaitForSingleObject(thread_.Get(), 0) == WAIT_TIMEOUT;
}

bool JobQueueThread::IsStopRequested() const {
  // The event is manual reset, so testing it does not use up the signal and later tests still see
  // it.
  return stop_event_ && WaitForSingleObject(stop_event_.Get(), 0) == WAIT_OBJECT_0;
}

void JobQueueThread::Stop() {
  ClearQueue();
  if (thread_) {
    const DWORD wait = SignalObjectAndWait(stop_event_.Get(), thread_.Get(), kStopWaitMs, FALSE);
    if (wait != WAIT_OBJECT_0) WaitOrEndByForce();
    thread_.Reset();
    thread_id_ = 0;
  }
  work_event_.Reset();
  stop_event_.Reset();
}

void JobQueueThread::WaitOrEndByForce() {
  SetEvent(stop_event_.Get());  // in case the combined signal and wait failed before signalling
  for (;;) {
    if (guard_state_.TryClaim()) {
      ended_by_force_ = true;
      // Claimed inside a guard: the worker holds no lock of ours and will not leave the guard.
      // Its job is released only once the thread is known to be gone, since the outside call
      // may still read from it until then.
      if (TerminateThread(thread_.Get(), 0) &&
          WaitForSingleObject(thread_.Get(), kStopWaitMs) == WAIT_OBJECT_0) {
        base::ScopedLock lock(&lock_);
        if (current_job_) current_job_->Release();
        current_job_ = nullptr;
      }
      return;
    }
    const DWORD wait = WaitForSingleObject(thread_.Get(), kStopStepMs);
    if (wait == WAIT_OBJECT_0) return;
    // A failed wait returns at once; the sleep keeps this loop from spinning.
    if (wait == WAIT_FAILED) Sleep(kStopStepMs);
  }
}

template <typename Call>
void JobQueueThread::Report(Call call) {
  // Loaded once, so the null test and the call see the same listener even if SetListener runs in
  // between.
  CheckListener* listener = listener_.load();
  if (!listener) return;
  try {
    call(listener);
  } catch (...) {
    // A listener's exception is dropped: the worker goes on with the next job.
  }
}

void JobQueueThread::NotifyProgress(mail::MailItem* job, int32_t step) {
  Report([job, step](CheckListener* listener) { listener->OnMailProgress(job, step); });
}

mail::MailItem* JobQueueThread::TakeNextJob() {
  base::ScopedLock lock(&lock_);
  if (queue_.empty()) {
    // Reset under the lock Add signals under; outside it, this could erase the signal of a job
    // just queued.
    ResetEvent(work_event_.Get());
    current_job_ = nullptr;
  } else {
    current_job_ = queue_.front();
    queue_.pop_front();
  }
  return current_job_;
}

void JobQueueThread::FinishJob(mail::MailItem* job) {
  base::ScopedLock lock(&lock_);
  BAITWARD_DCHECK(job == current_job_);  // else a job would be released twice
  job->Release();
  current_job_ = nullptr;
}

uint32_t JobQueueThread::Run() {
  Report([](CheckListener* listener) { listener->OnThreadStart(); });
  for (;;) {
    mail::MailItem* job = TakeNextJob();
    if (job) {
      int32_t result;
      try {
        result = ProcessJob(job);
      } catch (...) {
        result = kJobThrew;
      }
      if (result == 0) {
        Report([job](CheckListener* listener) { listener->OnMailChecked(job); });
      } else {
        Report([job, result](CheckListener* listener) { listener->OnMailCheckFailed(job, result); });
      }
      // Comes after the report, so the job stays alive during the listener's call and Add still
      // refuses its equal until then.
      FinishJob(job);
      if (IsStopRequested()) break;
    } else {
      Report([](CheckListener* listener) { listener->OnRunFinished(); });
      const HANDLE events[] = {work_event_.Get(), stop_event_.Get()};
      // The work event is index 0, so a stop alone gives WAIT_OBJECT_0 + 1 and ends the loop. With
      // both set the work event wins: the loop takes a job and tests the stop after it, or finds
      // the queue empty, resets the event and sees the stop on the next wait.
      if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) break;
    }
  }
  Report([](CheckListener* listener) { listener->OnThreadStop(); });
  return 0;
}

}  // namespace engine

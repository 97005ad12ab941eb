/*
 * Gives the job queue tests a scripted worker and a log to assert on. The test thread sets a plan
 * for a job and queues it; the worker thread looks the plan up in ProcessJob, logs the step and
 * acts it out, while the listener writes its reports to the same log. Tests wait on that log
 * instead of guessing at timing, so entries are logged before a job blocks or throws.
 */
#include "tests/engine/check_engine/job_queue_test_support.h"

#include <cstring>
#include <stdexcept>

#include "engine/check_engine/stop_guard.h"

namespace job_queue_test {

mail::MailItem* NewJob(const char* id) {
  auto* job = new mail::MailItem();
  job->SetMessageId(id);
  return job;
}

int32_t References(mail::MailItem* job) {
  // Release returns the count left, so the extra reference must come first: 1 goes to 2 and back
  // to 1, where a bare Release would free the job.
  job->AddRef();
  return job->Release();
}

std::string JobName(mail::MailItem* job) {
  return job && job->GetMessageId() ? job->GetMessageId() : "?";
}

void Log::Add(const std::string& entry) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.push_back(entry);
    threads_.push_back(GetCurrentThreadId());
  }
  changed_.notify_all();
}

std::vector<std::string> Log::Entries() {
  std::lock_guard<std::mutex> guard(lock_);
  return entries_;
}

bool Log::AllFromOneOtherThread() {
  std::lock_guard<std::mutex> guard(lock_);
  for (uint32_t thread : threads_) {
    // An empty log passes, as there is no entry to contradict it.
    if (thread != threads_.front() || thread == GetCurrentThreadId()) return false;
  }
  return true;
}

bool Log::WaitFor(const std::string& entry, int count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> guard(lock_);
  // The condition is tested before any waiting, so earlier entries count and a zero limit is a
  // plain check.
  return changed_.wait_for(guard, limit, [&] {
    int seen = 0;
    for (const std::string& e : entries_) seen += e == entry ? 1 : 0;
    return seen >= count;
  });
}

void RecordingListener::Record(const std::string& entry) {
  log_->Add(entry);
  if (throw_after_logging_) throw std::runtime_error("listener failed");
}

void RecordingListener::OnMailChecked(mail::MailItem* mail) { Record("checked " + JobName(mail)); }

void RecordingListener::OnMailCheckFailed(mail::MailItem* mail, int32_t code) {
  Record("failed " + JobName(mail) + " " + std::to_string(code));
}

void RecordingListener::OnMailProgress(mail::MailItem* mail, int32_t step) {
  Record("progress " + JobName(mail) + " " + std::to_string(step));
}

void RecordingListener::OnRunFinished() { Record("run finished"); }
void RecordingListener::OnThreadStart() { Record("start"); }
void RecordingListener::OnThreadStop() { Record("stop"); }

TestWorker::TestWorker(engine::CheckListener* listener, Log* log)
    : JobQueueThread(listener),
      log_(log),
      release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      never_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

// Stops the thread while the log, plans and events it uses still exist.
TestWorker::~TestWorker() { Stop(); }

void TestWorker::SetPlan(mail::MailItem* job, Plan plan) {
  std::lock_guard<std::mutex> guard(lock_);
  plans_[job] = plan;
}

int32_t TestWorker::ProcessJob(mail::MailItem* job) {
  Plan plan = Plan::kSucceed;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = plans_.find(job);
    // The plan is copied so that the lock is not held while the job runs. A job without a plan
    // succeeds, so SetPlan belongs before Add.
    if (found != plans_.end()) plan = found->second;
  }
  log_->Add("process " + JobName(job));
  switch (plan) {
    case Plan::kSucceed: return 0;
    case Plan::kFail: return 7;
    case Plan::kThrow: throw std::runtime_error("job failed");
    case Plan::kHold: WaitForSingleObject(release_.Get(), INFINITE); return 0;
    case Plan::kSleepShortly: Sleep(300); return 0;
    case Plan::kProgress:
      NotifyProgress(job, 1);
      NotifyProgress(job, 2);
      return 0;
    case Plan::kBlockInGuard: {
      log_->Add("guarded " + JobName(job));  // before the guard: no lock is taken inside it
      engine::StopGuard guard(GetStopGuardState());
      WaitForSingleObject(never_.Get(), INFINITE);
      return 0;
    }
    case Plan::kBusyAfterStop: {
      while (!IsStopRequested()) Sleep(10);
      // Timing starts only once the stop is seen, so the full 6000 ms fall within Stop's wait.
      const auto end = std::chrono::steady_clock::now() + kBusyTime;
      while (std::chrono::steady_clock::now() < end) Sleep(20);
      return 0;
    }
  }
  return 0;
}

bool TestWorker::IsSameJob(mail::MailItem* a, mail::MailItem* b) {
  // Jobs without an id equal nothing, not even themselves.
  return a->GetMessageId() && b->GetMessageId() &&
         std::strcmp(a->GetMessageId(), b->GetMessageId()) == 0;
}

}  // namespace job_queue_test

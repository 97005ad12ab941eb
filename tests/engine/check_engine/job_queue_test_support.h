// Test doubles for the job queue: a log that the worker and the listener write to (operation,
// job, thread), a recording listener, and a worker whose jobs do what the test planned for
// them: return, fail, throw, wait for the test, sleep, report progress, block inside a stop
// guard, or stay busy outside any guard after the stop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/check_engine/check_listener.h"
#include "engine/check_engine/job_queue_thread.h"
#include "foundation/base/scoped_handle.h"
#include "mail/mail_item/mail_item.h"

namespace job_queue_test {

// A job named by its Message-ID.
mail::MailItem* NewJob(const char* id);
// The job's reference count, unchanged.
int32_t References(mail::MailItem* job);
std::string JobName(mail::MailItem* job);

class Log {
 public:
  void Add(const std::string& entry);
  std::vector<std::string> Entries();
  // Whether all entries came from one thread other than the calling one.
  bool AllFromOneOtherThread();
  // Waits until entry has been logged count times; false after the time.
  bool WaitFor(const std::string& entry, int count = 1,
               std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> entries_;
  std::vector<uint32_t> threads_;
};

class RecordingListener : public engine::CheckListener {
 public:
  explicit RecordingListener(Log* log) : log_(log) {}
  void OnMailChecked(mail::MailItem* mail) override;
  void OnMailCheckFailed(mail::MailItem* mail, int32_t code) override;
  void OnMailProgress(mail::MailItem* mail, int32_t step) override;
  void OnRunFinished() override;
  void OnThreadStart() override;
  void OnThreadStop() override;

  // Every call throws after it has been logged.
  bool throw_after_logging_ = false;

 private:
  void Record(const std::string& entry);
  Log* log_;
};

enum class Plan {
  kSucceed,          // 0
  kFail,             // 7
  kThrow,            // a std::runtime_error
  kHold,             // "process" logged, then waits until ReleaseHeld
  kSleepShortly,     // 300 ms
  kProgress,         // progress 1 and 2, then 0
  kBlockInGuard,     // "guarded" logged, then waits forever inside a stop guard
  kBusyAfterStop,    // waits for the stop request, then 6 s busy outside any guard
};

class TestWorker : public engine::JobQueueThread {
 public:
  static constexpr std::chrono::milliseconds kBusyTime{6000};

  TestWorker(engine::CheckListener* listener, Log* log);
  ~TestWorker() override;

  void SetPlan(mail::MailItem* job, Plan plan);
  void ReleaseHeld() { SetEvent(release_.Get()); }
  using JobQueueThread::NotifyProgress;

 protected:
  int32_t ProcessJob(mail::MailItem* job) override;
  bool IsSameJob(mail::MailItem* a, mail::MailItem* b) override;

 private:
  Log* log_;
  std::mutex lock_;
  std::map<mail::MailItem*, Plan> plans_;
  base::ScopedKernelHandle release_;  // manual reset
  base::ScopedKernelHandle never_;    // never signalled
};

}  // namespace job_queue_test

// The job-queue worker with a test worker whose jobs wait on events and a listener that records
// each call with its thread: the order of the reports, refusals of equal jobs, clearing, the
// stops (idle, twice, during a job, by force inside a stop guard, waited for outside one) and
// the references the queue gives back.
#include "engine/check_engine/job_queue_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "tests/engine/check_engine/job_queue_test_support.h"

namespace engine {
namespace {

using job_queue_test::Log;
using job_queue_test::NewJob;
using job_queue_test::Plan;
using job_queue_test::RecordingListener;
using job_queue_test::References;
using job_queue_test::TestWorker;
using Entries = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Jobs the test keeps a reference of its own to, so that it can count the queue's.
class Jobs {
 public:
  ~Jobs() {
    for (mail::MailItem* job : jobs_) job->Release();
  }
  mail::MailItem* Make(const char* id) {
    mail::MailItem* job = NewJob(id);
    job->AddRef();  // the test's own; the first goes to the queue
    jobs_.push_back(job);
    return job;
  }
  // Every job holds only the test's reference again.
  bool AllReleasedByTheQueue() {
    for (mail::MailItem* job : jobs_) {
      if (References(job) != 1) return false;
    }
    return true;
  }

 private:
  std::vector<mail::MailItem*> jobs_;
};

class JobQueueThreadTest : public ::testing::Test {
 protected:
  void StartAndWaitUntilIdle() {
    ASSERT_TRUE(worker_.Start());
    ASSERT_TRUE(log_.WaitFor("run finished"));
  }
  // Adds a job the test keeps a reference to.
  mail::MailItem* Queue(const char* id, Plan plan) {
    mail::MailItem* job = jobs_.Make(id);
    worker_.SetPlan(job, plan);
    EXPECT_TRUE(worker_.Add(job)) << id;
    return job;
  }

  Jobs jobs_;  // destroyed after the worker
  Log log_;
  RecordingListener listener_{&log_};
  TestWorker worker_{&listener_, &log_};
};

TEST_F(JobQueueThreadTest, ReportsInOrderOnTheWorkerThread) {
  StartAndWaitUntilIdle();
  Queue("a", Plan::kHold);  // the others queue up behind it
  ASSERT_TRUE(log_.WaitFor("process a"));
  Queue("b", Plan::kFail);
  Queue("c", Plan::kProgress);
  Queue("d", Plan::kThrow);
  worker_.ReleaseHeld();
  ASSERT_TRUE(log_.WaitFor("run finished", 2));
  worker_.Stop();

  const Entries expected = {"start",     "run finished", "process a",  "checked a",
                            "process b", "failed b 7",   "process c",  "progress c 1",
                            "progress c 2", "checked c", "process d",  "failed d -1",
                            "run finished", "stop"};
  EXPECT_EQ(expected, log_.Entries());
  EXPECT_TRUE(log_.AllFromOneOtherThread());
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());
}

TEST_F(JobQueueThreadTest, EqualJobsAreRefusedWhileQueuedAndWhileCurrent) {
  StartAndWaitUntilIdle();
  mail::MailItem* current = Queue("current", Plan::kHold);
  ASSERT_TRUE(log_.WaitFor("process current"));
  Queue("queued", Plan::kSucceed);

  const struct {
    const char* what;
    const char* id;
    bool queued;
  } kCases[] = {
      {"the same Message-ID as the current job", "current", true},
      {"the same Message-ID as a queued job", "queued", true},
      {"another Message-ID", "other", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    mail::MailItem* probe = NewJob(c.id);
    EXPECT_EQ(c.queued, worker_.IsQueued(probe));
    if (c.queued) {
      EXPECT_FALSE(worker_.Add(probe));
      EXPECT_EQ(1, References(probe)) << "a refused job stays with the caller";
    }
    probe->Release();
  }
  EXPECT_FALSE(worker_.Add(nullptr));
  EXPECT_FALSE(worker_.IsQueued(nullptr));

  worker_.ReleaseHeld();
  ASSERT_TRUE(log_.WaitFor("run finished", 2));
  EXPECT_FALSE(worker_.IsQueued(current)) << "a finished job is neither queued nor current";
  worker_.Stop();
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());
}

TEST_F(JobQueueThreadTest, ClearQueueDuringAJobDropsOnlyTheWaitingOnes) {
  StartAndWaitUntilIdle();
  Queue("a", Plan::kHold);
  ASSERT_TRUE(log_.WaitFor("process a"));
  mail::MailItem* b = Queue("b", Plan::kSucceed);
  Queue("c", Plan::kSucceed);
  worker_.ClearQueue();
  EXPECT_EQ(1, References(b)) << "released at once";
  worker_.ClearQueue();  // nothing left: nothing happens
  worker_.ReleaseHeld();
  ASSERT_TRUE(log_.WaitFor("run finished", 2));
  worker_.Stop();

  const Entries expected = {"start", "run finished", "process a", "checked a", "run finished",
                            "stop"};
  EXPECT_EQ(expected, log_.Entries());
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());
}

TEST_F(JobQueueThreadTest, StopWhileIdleAndTwice) {
  StartAndWaitUntilIdle();
  EXPECT_TRUE(worker_.IsRunning());
  EXPECT_FALSE(worker_.Start()) << "one thread at a time";
  const auto start = Clock::now();
  worker_.Stop();
  EXPECT_LT(MillisecondsSince(start), JobQueueThread::kStopWaitMs / 2)
      << "an idle worker sees the stop at once";
  EXPECT_FALSE(worker_.IsRunning());
  const Entries expected = {"start", "run finished", "stop"};
  EXPECT_EQ(expected, log_.Entries());

  worker_.Stop();
  worker_.ClearQueue();
  EXPECT_EQ(expected, log_.Entries()) << "a second stop has nothing to do";
}

TEST_F(JobQueueThreadTest, StopDuringAShortJobDiscardsTheQueueAndLetsTheJobFinish) {
  StartAndWaitUntilIdle();
  Queue("a", Plan::kSleepShortly);
  ASSERT_TRUE(log_.WaitFor("process a"));
  Queue("b", Plan::kSucceed);
  const auto start = Clock::now();
  worker_.Stop();
  EXPECT_LT(MillisecondsSince(start), static_cast<long long>(JobQueueThread::kStopWaitMs));

  const Entries expected = {"start", "run finished", "process a", "checked a", "stop"};
  EXPECT_EQ(expected, log_.Entries());
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());
}

TEST_F(JobQueueThreadTest, BeforeStartNothingRunsAndNothingIsLost) {
  worker_.Stop();
  worker_.ClearQueue();
  EXPECT_FALSE(worker_.IsRunning());
  Queue("early", Plan::kSucceed);
  mail::MailItem* probe = NewJob("early");
  EXPECT_TRUE(worker_.IsQueued(probe));
  probe->Release();
  worker_.Stop();  // no thread: the queue is discarded
  EXPECT_TRUE(log_.Entries().empty());
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());
}

TEST_F(JobQueueThreadTest, ListenerExceptionsAreDroppedAndTheWorkGoesOn) {
  listener_.throw_after_logging_ = true;
  StartAndWaitUntilIdle();
  Queue("a", Plan::kSucceed);
  Queue("b", Plan::kProgress);
  ASSERT_TRUE(log_.WaitFor("checked b"));
  worker_.Stop();
  EXPECT_TRUE(log_.WaitFor("stop", 1, std::chrono::milliseconds(0)));
  EXPECT_TRUE(log_.WaitFor("progress b 2", 1, std::chrono::milliseconds(0)));
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());
}

TEST_F(JobQueueThreadTest, WithoutAListenerJobsAreProcessedAndReleased) {
  EXPECT_EQ(&listener_, worker_.SetListener(nullptr));
  ASSERT_TRUE(worker_.Start());
  Queue("a", Plan::kProgress);
  Queue("b", Plan::kFail);
  mail::MailItem* last = Queue("c", Plan::kThrow);
  const auto start = Clock::now();
  while (References(last) != 1 && MillisecondsSince(start) < 30000) Sleep(10);
  worker_.Stop();

  const Entries expected = {"process a", "process b", "process c"};
  EXPECT_EQ(expected, log_.Entries());
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());
  EXPECT_EQ(nullptr, worker_.SetListener(&listener_));
}

// A worker blocked in an outside call inside its stop guard is ended by force after the wait:
// no report follows, its job is released, and the queue's lock is free.
TEST_F(JobQueueThreadTest, ForcedEndInsideTheGuardAfterTheWait) {
  StartAndWaitUntilIdle();
  Queue("blocked", Plan::kBlockInGuard);
  ASSERT_TRUE(log_.WaitFor("guarded blocked"));
  Queue("waiting", Plan::kSucceed);

  const auto start = Clock::now();
  worker_.Stop();
  const long long elapsed = MillisecondsSince(start);
  EXPECT_GE(elapsed, JobQueueThread::kStopWaitMs - 100);  // the wait's timer granularity
  EXPECT_LT(elapsed, JobQueueThread::kStopWaitMs + 10000);
  EXPECT_FALSE(worker_.IsRunning());
  EXPECT_TRUE(worker_.WasEndedByForce());

  const Entries expected = {"start", "run finished", "process blocked", "guarded blocked"};
  EXPECT_EQ(expected, log_.Entries()) << "no report and no stop after a forced end";
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());

  // The lock is free: another thread takes it without waiting.
  mail::MailItem* probe = NewJob("probe");
  auto queued = std::async(std::launch::async, [&] { return worker_.IsQueued(probe); });
  ASSERT_EQ(std::future_status::ready, queued.wait_for(std::chrono::seconds(10)));
  EXPECT_FALSE(queued.get());
  probe->Release();
}

// A worker busy outside any guard is never ended by force: the stop waits past 5000 ms until
// the job ends, and the thread stops normally.
TEST_F(JobQueueThreadTest, BusyOutsideAGuardIsWaitedFor) {
  StartAndWaitUntilIdle();
  Queue("busy", Plan::kBusyAfterStop);
  ASSERT_TRUE(log_.WaitFor("process busy"));

  const auto start = Clock::now();
  worker_.Stop();
  const long long elapsed = MillisecondsSince(start);
  EXPECT_GE(elapsed, TestWorker::kBusyTime.count() - 100);
  EXPECT_LT(elapsed, TestWorker::kBusyTime.count() + 15000);
  EXPECT_FALSE(worker_.WasEndedByForce());

  const Entries expected = {"start", "run finished", "process busy", "checked busy", "stop"};
  EXPECT_EQ(expected, log_.Entries());
  EXPECT_TRUE(jobs_.AllReleasedByTheQueue());
}

}  // namespace
}  // namespace engine

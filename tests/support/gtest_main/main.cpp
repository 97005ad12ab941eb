// The main of every test program: GoogleTest's own, and then, once the results are written, a
// bounded wait until every thread of the program has started (see thread_start_watch.h), so
// that the program never ends while Wine is still starting one of its threads. The program then
// ends the usual way, through the C runtime's exit with static destructors and DLL detach work,
// so that a crash there still fails the case. Runs on the main thread only.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/gtest_main/thread_start_watch.h"

namespace {

// Far longer than a thread takes to start on a loaded machine; bounded, so that a thread left
// suspended by a case cannot hang the program.
constexpr DWORD kThreadStartWaitMs = 10000;

}  // namespace

int main(int argc, char** argv) {
  std::printf("Running main() from %s\n", __FILE__);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(stdout);
  const std::vector<DWORD> notRunning = test_support::WaitUntilThreadsRun(kThreadStartWaitMs);
  if (!notRunning.empty()) {
    std::fprintf(stderr, "test main: %u thread(s) not running after %lu ms, the first %lu\n",
                 static_cast<unsigned>(notRunning.size()),
                 static_cast<unsigned long>(kThreadStartWaitMs),
                 static_cast<unsigned long>(notRunning.front()));
  }
  std::fflush(stderr);
  return result;
}

// The checks as the tests build them (on), and as a build to ship compiles them (off, in
// dcheck_off_test.cpp).
#include "foundation/base/dcheck.h"

#include <gtest/gtest.h>

namespace {

#if BAITWARD_DCHECKS

TEST(DcheckDeathTest, AFalseConditionEndsTheProcessNamingFileLineAndCondition) {
  const int count = -1;
  EXPECT_DEATH(BAITWARD_DCHECK(count >= 0),
               "dcheck_test\\.cpp:\\d+: invariant failed: count >= 0");
  EXPECT_DEATH(BAITWARD_DCHECK_MSG(count >= 0, "the count went below zero"),
               "invariant failed: count >= 0: the count went below zero");
}

TEST(DcheckTest, ATrueConditionIsEvaluatedOnceAndPasses) {
  int evaluations = 0;
  BAITWARD_DCHECK(++evaluations == 1);
  BAITWARD_DCHECK_MSG(++evaluations == 2, "second");
  EXPECT_EQ(2, evaluations);
}

#else

TEST(DcheckTest, TheTestsAreBuiltWithTheChecksOn) {
  ADD_FAILURE() << "built with BAITWARD_DCHECKS off: the tests would miss broken invariants";
}

#endif

}  // namespace

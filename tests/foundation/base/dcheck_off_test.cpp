// The checks as a build to ship compiles them: the condition is not evaluated.
#undef BAITWARD_DCHECKS
#define BAITWARD_DCHECKS 0
#include "foundation/base/dcheck.h"

#include <gtest/gtest.h>

namespace {

TEST(DcheckOffTest, TheConditionIsNotEvaluated) {
  int evaluations = 0;
  BAITWARD_DCHECK(++evaluations == 5);
  BAITWARD_DCHECK_MSG(++evaluations == 5, "never");
  EXPECT_EQ(0, evaluations);
}

}  // namespace

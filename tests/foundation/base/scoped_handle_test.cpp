#include "foundation/base/scoped_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A handle kind that records every close, so a double close or a leak shows.
std::vector<int>* closed = nullptr;

struct RecordingTraits {
  using Handle = int;
  static Handle Null() { return 0; }
  static bool IsValid(Handle h) { return h > 0; }
  static void Close(Handle h) { closed->push_back(h); }
};
using Recorded = base::ScopedHandle<RecordingTraits>;

class ScopedHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { closed = &log_; }
  void TearDown() override { closed = nullptr; }
  std::vector<int> log_;
};

TEST_F(ScopedHandleTest, EveryHandleIsClosedOnceWhateverPathItTakes) {
  {
    Recorded a(1);
    Recorded b(std::move(a));       // moved: only b closes
    Recorded c(2);
    c = std::move(b);               // c closes 2, takes 1
    c.Reset(c.Get());               // the same handle is not closed under its owner
    Recorded d(-5);                 // an invalid value is never closed
    Recorded e(3);
    int released = e.Release();     // handed back: not closed
    EXPECT_EQ(3, released);
    Recorded f(4);
    *f.Receive() = 5;               // 4 closed before the slot is handed out
  }
  EXPECT_EQ((std::vector<int>{2, 4, 5, 1}), log_);
}

struct CountedObject {
  int refs = 1;
  void AddRef() { ++refs; }
  void Release() { --refs; }
};

TEST(ScopedComPtrTest, ReferencesBalanceAcrossCopiesAssignmentsAndSelfAssignment) {
  CountedObject object;
  {
    auto p = base::ScopedComPtr<CountedObject>::Adopt(&object);
    EXPECT_EQ(1, object.refs);
    base::ScopedComPtr<CountedObject> q(p);
    EXPECT_EQ(2, object.refs);
    q = q;
    EXPECT_EQ(2, object.refs);
    base::ScopedComPtr<CountedObject> r(std::move(q));
    EXPECT_EQ(2, object.refs);
    r.Reset();
    EXPECT_EQ(1, object.refs);
  }
  EXPECT_EQ(0, object.refs);
}

#if BAITWARD_WINDOWS
TEST(ScopedKernelHandleTest, ClosesTheEventSoItsHandleIsNoLongerValid) {
  HANDLE raw = nullptr;
  {
    base::ScopedKernelHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event.IsValid());
    raw = event.Get();
    DWORD flags = 0;
    EXPECT_TRUE(::GetHandleInformation(raw, &flags));
  }
  DWORD flags = 0;
  EXPECT_FALSE(::GetHandleInformation(raw, &flags));
  EXPECT_FALSE(base::ScopedKernelHandle(INVALID_HANDLE_VALUE).IsValid());
}
#endif

}  // namespace

// Events: delegates hold one counted reference of their handler (taken before an old one is
// dropped), raise the handler or else the function, and the last release deletes the handler
// through its virtual destructor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/delegate.h"
#include "ui/event_args.h"
#include "ui/member_event_handler.h"

using ui::Delegate;
using ui::EventArgs;
using ui::EventHandler;

namespace {

// Counts calls and notes its own destruction.
class CountingHandler : public EventHandler {
 public:
  CountingHandler(int* calls, int* destroyed) : calls_(calls), destroyed_(destroyed) {}
  void Invoke(void* sender, EventArgs* args) override {
    // Both counts live in the test, not in the handler, so they can still be read once the handler
    // is gone.
    ++*calls_;
    last_sender = sender;
    last_args = args;
  }
  void* last_sender = nullptr;
  EventArgs* last_args = nullptr;

 protected:
  // Protected, so a test can neither delete a handler directly nor keep one on the stack. It goes
  // only when its last reference is released.
  ~CountingHandler() override { ++*destroyed_; }

 private:
  int* calls_;
  int* destroyed_;
};

// A plain function carries no state of its own, so its calls are counted here. A test that uses it
// must set the count back to 0 first.
int function_calls = 0;
void CountingFunction(void*, EventArgs*) { ++function_calls; }

struct Owner {
  void OnClick(void* sender, EventArgs*) { senders.push_back(sender); }
  std::vector<void*> senders;
};

TEST(DelegateTest, CountsItsHandlerThroughCopiesAndAssignments) {
  struct Case {
    const char* what;
    // Gets a new handler that no delegate holds yet. Each act has to wrap it in a delegate, or
    // nothing would ever delete it.
    std::function<void(EventHandler* handler, Delegate* kept)> act;
    int callsAfterRaise;  // of the kept delegate, raised once
    bool destroyedBeforeKeptGoes;
  };
  const Case kCases[] = {
      {"a copy shares the handler and outlives the original",
       [](EventHandler* h, Delegate* kept) {
         // Goes away at the end of the lambda, so afterwards the handler lives on the reference of
         // the kept delegate alone.
         Delegate original(h);
         *kept = Delegate(original);
       },
       1, false},
      {"assignment over another handler releases that one",
       [](EventHandler* h, Delegate* kept) {
         *kept = Delegate(h);
         int otherCalls = 0, otherGone = 0;
         // Holds the only reference to this second handler. The counters are declared before it
         // because the handler's destructor writes to them.
         Delegate other(new CountingHandler(&otherCalls, &otherGone));
         // Now both delegates share h. The reference of this one goes at the end of the lambda,
         // which must leave h alive for the kept one.
         other = *kept;
         EXPECT_EQ(1, otherGone) << "the replaced handler is deleted";
       },
       1, false},
      {"self-assignment keeps the only reference",
       [](EventHandler* h, Delegate* kept) {
         *kept = Delegate(h);
         // The one reference is held on both sides of the assignment. If the old one were dropped
         // before the new one is taken, the handler would be deleted here, and the later checks
         // would see destroyed at 1 and no call.
         Delegate& same = *kept;
         *kept = same;
       },
       1, false},
      {"assigning an empty delegate releases the last reference",
       [](EventHandler* h, Delegate* kept) {
         *kept = Delegate(h);
         *kept = Delegate();
       },
       0, true},
  };
  for (const Case& c : kCases) {
    int calls = 0, destroyed = 0;
    {
      // The inner scope ends the kept delegate before the last check, so that check sees the count
      // after every reference is gone.
      Delegate kept;
      c.act(new CountingHandler(&calls, &destroyed), &kept);
      EXPECT_EQ(c.destroyedBeforeKeptGoes ? 1 : 0, destroyed) << c.what;
      kept.Raise(nullptr, &ui::DefaultEventArgs());
      EXPECT_EQ(c.callsAfterRaise, calls) << c.what;
    }
    EXPECT_EQ(1, destroyed) << c.what << ": deleted once, when the last delegate went";
  }
}

TEST(DelegateTest, RaisesTheHandlerElseTheFunctionElseNothing) {
  int calls = 0, destroyed = 0;
  function_calls = 0;
  // The raw pointer is only for looking at the handler. It owns nothing and is valid as long as
  // withHandler holds its reference.
  auto* handler = new CountingHandler(&calls, &destroyed);
  Delegate withHandler(handler);
  int sender = 0;
  withHandler.Raise(&sender, &ui::DefaultEventArgs());
  EXPECT_EQ(1, calls);
  EXPECT_EQ(&sender, handler->last_sender);
  EXPECT_EQ(&ui::DefaultEventArgs(), handler->last_args);

  Delegate withFunction(&CountingFunction);
  withFunction.Raise(nullptr, nullptr);
  EXPECT_EQ(1, function_calls) << "function only";

  Delegate empty;
  empty.Raise(nullptr, nullptr);
  // The cast chooses the handler constructor, since a bare nullptr would fit a function pointer
  // just as well.
  Delegate fromNull(static_cast<EventHandler*>(nullptr));
  fromNull.Raise(nullptr, nullptr);
  Delegate copyOfEmpty(empty);
  copyOfEmpty.Raise(nullptr, nullptr);
  EXPECT_EQ(1, calls) << "empty delegates call nothing";
  EXPECT_EQ(1, function_calls) << "empty delegates call nothing";
}

TEST(DelegateTest, MemberHandlerCallsItsTargetAndDoesNothingWithoutOne) {
  Owner owner;
  // The handler keeps a plain pointer to owner, which is therefore declared first and outlives the
  // delegate.
  Delegate bound(new ui::MemberEventHandler<Owner>(&owner, &Owner::OnClick));
  int sender = 0;
  bound.Raise(&sender, &ui::DefaultEventArgs());
  // Stops the test on a wrong count, because the next line reads element 0.
  ASSERT_EQ(1u, owner.senders.size());
  EXPECT_EQ(&sender, owner.senders[0]);

  // One handler lacks the target, the other the method. Either gap must turn the call into
  // nothing, so senders stays at the one entry from above.
  Delegate noTarget(new ui::MemberEventHandler<Owner>(nullptr, &Owner::OnClick));
  noTarget.Raise(&sender, nullptr);
  Delegate noMethod(new ui::MemberEventHandler<Owner>(&owner, nullptr));
  noMethod.Raise(&sender, nullptr);
  EXPECT_EQ(1u, owner.senders.size());
}

// A handler that empties the delegate it was raised from: it is kept alive for its own call.
class SelfReplacingHandler : public EventHandler {
 public:
  SelfReplacingHandler(Delegate* slot, bool* destroyed) : slot_(slot), destroyed_(destroyed) {}
  void Invoke(void*, EventArgs*) override {
    *slot_ = Delegate();
    // The slot has just given up its reference, so the handler is alive here only if the running
    // Raise holds one of its own.
    EXPECT_FALSE(*destroyed_) << "deleted during its own call";
    // Writes to a member after the slot was emptied, which would touch freed memory if the handler
    // had not been kept alive.
    touched_ = true;
  }

 protected:
  ~SelfReplacingHandler() override { *destroyed_ = true; }

 private:
  Delegate* slot_;
  bool* destroyed_;
  bool touched_ = false;
};

TEST(DelegateTest, AHandlerThatReplacesItsDelegateLivesToTheEndOfItsCall) {
  bool destroyed = false;
  Delegate slot;
  // The handler needs the address of the slot, so the slot is made empty first and filled
  // afterwards. Once the temporary is gone, the slot holds the only reference.
  slot = Delegate(new SelfReplacingHandler(&slot, &destroyed));
  slot.Raise(nullptr, nullptr);
  // The reference held for the call ends with Raise, so the handler is gone as soon as Raise
  // returns.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(nullptr, slot.GetHandler());
}

}  // namespace

// Exceptions thrown by a toolkit window's own handlers: kept by the window procedure or the
// hook and rethrown by the toolkit call that waited (Create, SendMessage, DispatchUiMessage),
// dropped when none waited, so a host's plain DispatchMessageW never ends the program.
#include <gtest/gtest.h>

#include "tests/ui/window_test_support.h"
#include "ui/dispatch_ui_message.h"
#include "ui/thread_ui_state.h"
#include "ui/window.h"

using ui::CreateParams;
using ui::Window;
using ui_window_tests::Params;

namespace {

struct Thrown {
  int where;
};

enum Where { kOnAttached, kNcCreate, kOnCreate, kMessage };

const UINT kThrowMessage = WM_APP + 20;

class ThrowingWindow : public Window {
 public:
  explicit ThrowingWindow(Where where) : where_(where) {}
  void OnAttached(HWND hwnd) override {
    if (where_ == kOnAttached) throw Thrown{kOnAttached};
    Window::OnAttached(hwnd);
  }
  bool OnCreate(const CreateParams& params) override {
    if (where_ == kOnCreate) throw Thrown{kOnCreate};
    return Window::OnCreate(params);
  }
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg == WM_NCCREATE && where_ == kNcCreate) throw Thrown{kNcCreate};
    if (msg == kThrowMessage) throw Thrown{kMessage};
    return Window::WindowProc(msg, wParam, lParam, result);
  }

 private:
  Where where_;
};

struct CreationCase {
  const char* what;
  Where where;
};

TEST(WindowExceptionTest, ThrownDuringCreationReachesCreate) {
  const CreationCase kCases[] = {
      {"OnAttached in the hook refuses the window", kOnAttached},
      {"WM_NCCREATE fails the creation", kNcCreate},
      {"OnCreate fails the creation", kOnCreate},
  };
  for (const CreationCase& c : kCases) {
    ThrowingWindow w(c.where);
    int caught = -1;
    try {
      w.Create(Params(WS_POPUP, 0, 0, 40, 40, nullptr, L"Throwing window"));
    } catch (const Thrown& t) {
      caught = t.where;
    }
    EXPECT_EQ(c.where, caught) << c.what;
    EXPECT_EQ(nullptr, w.GetHandle()) << c.what;
    EXPECT_EQ(nullptr, FindWindowW(nullptr, L"Throwing window")) << c.what;
    ui::ThreadUiState* state = ui::GetThreadUiState(false);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(nullptr, state->hook) << c.what;
    EXPECT_FALSE(state->pending) << c.what;
    EXPECT_EQ(0, state->waitingCalls) << c.what;
    // The object can be bound again afterwards.
    ThrowingWindow again(kMessage);
    again.Create(Params(WS_POPUP, 0, 0, 40, 40));
    EXPECT_NE(nullptr, again.GetHandle()) << c.what;
  }
}

TEST(WindowExceptionTest, ThrownBySentMessageReachesSendMessage) {
  ThrowingWindow w(kMessage);
  w.Create(Params(WS_POPUP, 0, 0, 40, 40));
  EXPECT_THROW(w.SendMessage(kThrowMessage, 0, 0), Thrown);
  EXPECT_TRUE(IsWindow(w.GetHandle()));
  // Rethrown once: the next call is clean.
  EXPECT_NO_THROW(w.SendMessage(WM_NULL, 0, 0));
}

bool TakePosted(HWND hwnd, MSG* msg) {
  for (int i = 0; i < 100; ++i) {
    if (PeekMessageW(msg, hwnd, kThrowMessage, kThrowMessage, PM_REMOVE)) return true;
    Sleep(5);
  }
  return false;
}

TEST(WindowExceptionTest, ThrownByPostedMessageReachesDispatchUiMessage) {
  ThrowingWindow w(kMessage);
  w.Create(Params(WS_POPUP, 0, 0, 40, 40));
  PostMessageW(w.GetHandle(), kThrowMessage, 0, 0);
  MSG msg;
  ASSERT_TRUE(TakePosted(w.GetHandle(), &msg));
  EXPECT_THROW(ui::DispatchUiMessage(msg), Thrown);
  EXPECT_TRUE(IsWindow(w.GetHandle()));
}

TEST(WindowExceptionTest, PlainDispatchMessageSurvivesAndKeepsNothing) {
  ThrowingWindow w(kMessage);
  w.Create(Params(WS_POPUP, 0, 0, 40, 40));
  PostMessageW(w.GetHandle(), kThrowMessage, 0, 0);
  MSG msg;
  ASSERT_TRUE(TakePosted(w.GetHandle(), &msg));
  DispatchMessageW(&msg);  // the host's loop: the exception is dropped, the program lives
  EXPECT_FALSE(ui::GetThreadUiState(false)->pending);
  // A later toolkit call is not hit by it.
  EXPECT_NO_THROW(w.SendMessage(WM_NULL, 0, 0));
  MSG harmless{};
  harmless.hwnd = w.GetHandle();
  harmless.message = WM_NULL;
  EXPECT_NO_THROW(ui::DispatchUiMessage(harmless));
}

// A child made in OnCreate nests Create; its failure reaches the outer Create, and the hook
// goes with the outer call only.
class ParentWithChild : public Window {
 public:
  explicit ParentWithChild(bool childThrows) : child_(childThrows ? kOnCreate : kMessage) {}
  bool OnCreate(const CreateParams& params) override {
    child_.CreateChild(this, 0, 0, 10, 10);
    hookDuringChild_ = ui::GetThreadUiState(false)->hook != nullptr;
    return Window::OnCreate(params);
  }
  ThrowingWindow child_;
  bool hookDuringChild_ = false;
};

TEST(WindowExceptionTest, NestedCreationKeepsTheOuterHook) {
  {
    ParentWithChild parent(false);
    parent.Create(Params(WS_POPUP, 0, 0, 40, 40));
    EXPECT_TRUE(parent.hookDuringChild_);
    EXPECT_NE(nullptr, parent.child_.GetHandle());
    EXPECT_EQ(&parent, parent.child_.GetParent());
    EXPECT_EQ(nullptr, ui::GetThreadUiState(false)->hook);
  }
  {
    ParentWithChild parent(true);
    EXPECT_THROW(parent.Create(Params(WS_POPUP, 0, 0, 40, 40)), Thrown);
    EXPECT_EQ(nullptr, parent.GetHandle());
    EXPECT_EQ(nullptr, ui::GetThreadUiState(false)->hook);
  }
}

}  // namespace

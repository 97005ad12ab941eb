/*
 * The thread timer has no window and its callback no user data, so OnTimer finds the script
 * through g_script and checks the timer id. Tick then runs at most one step, and next_ moves on
 * only when that step returns true. Finishing or running out of time stops the timer.
 */
#include "tests/support/own_windows/modal_script.h"

namespace windows {
namespace testing {

namespace {

ModalScript* g_script = nullptr;

}  // namespace

ModalScript::ModalScript(std::vector<Step> steps, std::function<void()> rescue, DWORD timeoutMs,
                         UINT intervalMs)
    : steps_(std::move(steps)),
      rescue_(std::move(rescue)),
      deadline_(GetTickCount() + timeoutMs),
      next_(0),
      timed_out_(false),
      in_step_(false),
      timer_(0) {
  g_script = this;
  timer_ = SetTimer(nullptr, 0, intervalMs, &ModalScript::OnTimer);
}

ModalScript::~ModalScript() {
  if (timer_ != 0) KillTimer(nullptr, timer_);
  if (g_script == this) g_script = nullptr;
}

void CALLBACK ModalScript::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  ModalScript* script = g_script;
  if (script == nullptr || id != script->timer_) return;
  try {
    script->Tick();
  } catch (...) {
    script->timed_out_ = true;
  }
}

void ModalScript::Tick() {
  if (in_step_) return;  // a step that runs a loop of its own sees the timer again
  if (Finished() || timed_out_) {
    KillTimer(nullptr, timer_);
    timer_ = 0;
    return;
  }
  // The signed difference survives the tick count's wrap: 5 ms before the deadline gives -5, 5 ms
  // after it gives 5.
  if (static_cast<LONG>(GetTickCount() - deadline_) >= 0) {
    timed_out_ = true;
    KillTimer(nullptr, timer_);
    timer_ = 0;
    if (rescue_) rescue_();
    return;
  }
  in_step_ = true;
  const bool done = steps_[next_]();
  in_step_ = false;
  if (done) ++next_;
}

}  // namespace testing
}  // namespace windows

/*
 * Gives each thread its own UI state through one TLS slot, allocated on first demand and freed at
 * shutdown. The slot index is shared between threads, while the holder and state behind it belong
 * to one thread and need no lock. While a PendingExceptionScope is open, KeepPendingException can
 * store an exception in the state, and Rethrow throws it again once the call has returned.
 */
#include "ui/thread_ui_state.h"

#include <atomic>

#include "foundation/base/locks.h"
#include "foundation/base/thread.h"
#include "foundation/base/win32_error.h"
#include "ui/tooltip.h"

namespace ui {

namespace {

// What the thread-local slot holds.
struct StateHolder {
  ThreadUiState* state = nullptr;  // owned
};

base::CriticalSection g_slot_lock;  // guards the allocation of the slot only
std::atomic<DWORD> g_slot{TLS_OUT_OF_INDEXES};

StateHolder* CurrentHolder() {
  const DWORD slot = g_slot.load(std::memory_order_acquire);
  if (slot == TLS_OUT_OF_INDEXES) return nullptr;
  return static_cast<StateHolder*>(TlsGetValue(slot));
}

}  // namespace

ThreadUiState::ThreadUiState()
    : hook(nullptr), creating(nullptr), msg(0), wParam(0), lParam(0), waitingCalls(0) {}

ThreadUiState::~ThreadUiState() = default;

ThreadUiState* GetThreadUiState(bool create) {
  // The test without the lock keeps ordinary calls cheap; the second one under the lock stops two
  // threads from each allocating a slot.
  if (create && g_slot.load(std::memory_order_acquire) == TLS_OUT_OF_INDEXES) {
    base::ScopedLock lock(&g_slot_lock);
    if (g_slot.load(std::memory_order_relaxed) == TLS_OUT_OF_INDEXES) {
      const DWORD slot = TlsAlloc();
      if (slot == TLS_OUT_OF_INDEXES) throw base::win32::Error();
      g_slot.store(slot, std::memory_order_release);
    }
  }
  const DWORD slot = g_slot.load(std::memory_order_acquire);
  if (slot == TLS_OUT_OF_INDEXES) return nullptr;
  StateHolder* holder = static_cast<StateHolder*>(TlsGetValue(slot));
  if (holder == nullptr) {
    if (!create) return nullptr;
    std::unique_ptr<StateHolder> fresh(new StateHolder);
    // The unique_ptr lets go only after the slot has the pointer, so a failure here frees the
    // holder.
    if (!TlsSetValue(slot, fresh.get())) throw base::win32::Error();
    holder = fresh.release();
  }
  if (holder->state == nullptr && create) {
    holder->state = new ThreadUiState;
    // A base::Thread that made toolkit windows releases its state when it ends.
    base::SetThreadEndHook(&ReleaseThreadUiState);
  }
  return holder->state;
}

Tooltip* GetThreadTooltip(bool create) {
  // Asks without creating: a thread that has no state yet gets no tooltip, even when create is
  // true.
  ThreadUiState* state = GetThreadUiState(false);
  if (state == nullptr) return nullptr;
  if (state->tooltip == nullptr && create) state->tooltip.reset(new Tooltip);
  return state->tooltip.get();
}

void ReleaseThreadUiState() {
  try {
    StateHolder* holder = CurrentHolder();
    if (holder == nullptr) return;
    // The slot is emptied before the deletes, so code that runs while the tooltip is destroyed
    // finds no state instead of a half-destroyed one.
    TlsSetValue(g_slot.load(std::memory_order_acquire), nullptr);
    delete holder->state;  // destroys the tooltip window
    delete holder;
  } catch (...) {
  }
}

void ShutdownThreadUiState() {
  base::ScopedLock lock(&g_slot_lock);
  const DWORD slot = g_slot.load(std::memory_order_acquire);
  if (slot == TLS_OUT_OF_INDEXES) return;
  // The hook's code goes with this module.
  base::SetThreadEndHook(nullptr);
  // Must come before TlsFree, as it reads the slot. It releases the calling thread's state only;
  // other threads must have released theirs, because TlsFree does not free what the slots point
  // to.
  ReleaseThreadUiState();
  TlsFree(slot);
  g_slot.store(TLS_OUT_OF_INDEXES, std::memory_order_release);
}

void KeepPendingException() noexcept {
  ThreadUiState* state = GetThreadUiState(false);
  // The first exception wins, and it is kept only while a scope is waiting to collect it. Call
  // this from a catch block, where current_exception has something to return.
  if (state == nullptr || state->waitingCalls <= 0 || state->pending) return;
  state->pending = std::current_exception();
}

PendingExceptionScope::PendingExceptionScope() : state_(GetThreadUiState(false)), ended_(false) {
  if (state_ != nullptr) ++state_->waitingCalls;
}

// Only counts down and never throws a kept exception; that takes an explicit Rethrow.
PendingExceptionScope::~PendingExceptionScope() { End(); }

void PendingExceptionScope::End() {
  if (ended_) return;
  ended_ = true;
  // A state released during the call is gone: nothing to count down or rethrow.
  if (state_ == nullptr || GetThreadUiState(false) != state_) {
    state_ = nullptr;
    return;
  }
  --state_->waitingCalls;
}

void PendingExceptionScope::Rethrow() {
  // Counts down first, so the scope is closed even when the next lines throw. With two nested
  // scopes an inner Rethrow takes waitingCalls from 2 to 1, and the outer scope can still collect
  // a later exception.
  End();
  if (state_ == nullptr || !state_->pending) return;
  std::exception_ptr pending = state_->pending;
  // Cleared before the throw, so the same exception is not raised twice and the state can keep a
  // new one.
  state_->pending = nullptr;
  std::rethrow_exception(pending);
}

}  // namespace ui

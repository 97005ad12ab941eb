// The toolkit's per-thread state: the hook that binds windows during Window::Create, the object
// being created, the registry of the thread's windows, the message being dispatched, the
// thread's shared tooltip, and the exception kept for a waiting toolkit call. One thread-local
// slot (allocated on first demand, under the toolkit's process-wide lock) holds a small holder
// that owns the state. The state belongs to its thread and is used without locks.
//
// Release: the plug-in core at shut-down, the thread class when one of its threads ends (the
// release is installed as base::Thread's end hook when a state is first made), and the
// toolkit's unload for the unloading thread. Releasing does not detach windows: their owners
// destroy them first. A thread may get a new state after release.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "foundation/base/platform.h"
#include "ui/window_registry.h"

namespace ui {

class Tooltip;
class Window;

struct ThreadUiState {
  ThreadUiState();
  ~ThreadUiState();
  ThreadUiState(const ThreadUiState&) = delete;
  ThreadUiState& operator=(const ThreadUiState&) = delete;

  HHOOK hook;  // the WH_CBT hook while Window::Create runs
  Window* creating;  // the object parked for the hook
  WindowRegistry registry;
  UINT msg;  // the message CommonWindowProc is dispatching
  WPARAM wParam;
  LPARAM lParam;
  std::unique_ptr<Tooltip> tooltip;  // made on first demand
  // The first exception caught by a window procedure or the hook while a toolkit call waited.
  std::exception_ptr pending;
  int waitingCalls;  // toolkit calls in their Win32 call on this thread
};

// The calling thread's state; with create, made when missing (throws base::win32::Error when
// the slot cannot be had), else NULL when there is none.
ThreadUiState* GetThreadUiState(bool create);
// The tooltip of the thread's existing state, made when create is set and there is none; NULL
// when the thread has no state (none is made here).
Tooltip* GetThreadTooltip(bool create);
// Frees the calling thread's state and holder and clears the slot. Never throws; harmless
// without state or when called twice.
void ReleaseThreadUiState();
// At unload: the unloading thread's release, then the slot itself.
void ShutdownThreadUiState();

// Keeps the exception being handled for the waiting toolkit call of the thread, when one waits
// and none is kept yet; drops it otherwise. Called from catch blocks only; never throws.
void KeepPendingException() noexcept;

// A toolkit call that waits in a Win32 call (CreateWindowExW, SendMessageW, DispatchMessageW):
// while it lives, exceptions of the thread's window procedures are kept, and Rethrow throws
// the first of them after the call.
class PendingExceptionScope {
 public:
  PendingExceptionScope();
  ~PendingExceptionScope();
  PendingExceptionScope(const PendingExceptionScope&) = delete;
  PendingExceptionScope& operator=(const PendingExceptionScope&) = delete;

  // Ends the wait and rethrows the kept exception, if any.
  void Rethrow();

 private:
  void End();
  ThreadUiState* state_;
  bool ended_;
};

}  // namespace ui

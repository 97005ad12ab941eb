/*
 * Opens the exception scope before dispatching, so Rethrow can deliver what was thrown meanwhile.
 */
#include "ui/dispatch_ui_message.h"

#include "ui/thread_ui_state.h"

namespace ui {

LRESULT DispatchUiMessage(const MSG& msg) {
  PendingExceptionScope wait;
  const LRESULT result = DispatchMessageW(&msg);
  wait.Rethrow();
  return result;
}

}  // namespace ui

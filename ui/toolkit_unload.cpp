/*
 * Releases thread state, window classes and libraries in that order, even when the first step
 * throws.
 */
#include "ui/toolkit_unload.h"

#include "ui/graphics_libraries.h"
#include "ui/thread_ui_state.h"
#include "ui/window_class.h"

namespace ui {

void UnloadToolkit() noexcept {
  try {
    ShutdownThreadUiState();
  } catch (...) {
  }
  UnregisterWindowClasses();
  UnloadGraphicsLibraries();
}

}  // namespace ui

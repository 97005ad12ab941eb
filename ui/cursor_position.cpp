/*
 * Reads the cursor position through a replaceable function, or GetCursorPos while none is set.
 */
#include "ui/cursor_position.h"

namespace ui {

namespace {

CursorPosFunction cursor_pos_function = nullptr;

}  // namespace

CursorPosFunction SetCursorPosFunction(CursorPosFunction function) {
  CursorPosFunction previous = cursor_pos_function;
  cursor_pos_function = function;
  // Passing this value back in restores the earlier state, null included.
  return previous;
}

bool ReadCursorPos(POINT* point) {
  CursorPosFunction function = cursor_pos_function != nullptr ? cursor_pos_function : GetCursorPos;
  return function(point) != FALSE;
}

}  // namespace ui

/*
 * Makes mouse moves and left clicks in two ways. The Send functions scale a screen point to
 * absolute coordinates and inject it as system input, while the Post functions pack a client point
 * into a message for one window. ClientCentreOnScreen turns a window into a point fit for the Send
 * functions.
 */
#include "tests/support/ui_testing/input.h"

namespace ui {
namespace testing {

namespace {

INPUT MouseInput(POINT screen, DWORD flags) {
  // Absolute coordinates run from 0 to 65535 over the primary screen.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  // Dividing by the size less one puts the last pixel at exactly 65535. On a screen 1920 wide, x =
  // 1919 gives 65535 and x = 960 gives 32785, as MulDiv rounds.
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = width > 1 ? MulDiv(screen.x, 65535, width - 1) : 0;
  input.mi.dy = height > 1 ? MulDiv(screen.y, 65535, height - 1) : 0;
  // The move flag goes with button events too, so each of them carries its own position.
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

LPARAM PointParam(POINT client) {
  // Keeps the low 16 bits of each coordinate: -1 travels as 0xFFFF, which GET_X_LPARAM reads back
  // as -1.
  return MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
}

}  // namespace

bool SendMouseMove(POINT screen) {
  INPUT input = MouseInput(screen, 0);
  return SendInput(1, &input, sizeof(INPUT)) == 1;
}

bool SendLeftClick(POINT screen) {
  INPUT inputs[3] = {MouseInput(screen, 0), MouseInput(screen, MOUSEEVENTF_LEFTDOWN),
                     MouseInput(screen, MOUSEEVENTF_LEFTUP)};
  // One call for all three events, so that no other input gets in between the move, the press and
  // the release.
  return SendInput(3, inputs, sizeof(INPUT)) == 3;
}

POINT ClientCentreOnScreen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  ClientToScreen(window, &centre);
  return centre;
}

bool PostMouseMove(HWND window, POINT client) {
  return PostMessageW(window, WM_MOUSEMOVE, 0, PointParam(client)) != FALSE;
}

bool PostLeftClick(HWND window, POINT client) {
  // The release is posted only if the press was.
  return PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(client)) != FALSE &&
         PostMessageW(window, WM_LBUTTONUP, 0, PointParam(client)) != FALSE;
}

}  // namespace testing
}  // namespace ui

// Posts one WM_COMMAND from a process of its own: post_command_probe <window> <wParam>
// <lParam>, the numbers in decimal. Exit code 0 when the post succeeded.
#include <cstdlib>

#include "foundation/base/platform.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[1], nullptr, 10)));
  const WPARAM wParam = static_cast<WPARAM>(std::strtoul(argv[2], nullptr, 10));
  const LPARAM lParam = static_cast<LPARAM>(std::strtol(argv[3], nullptr, 10));
  return PostMessageW(window, WM_COMMAND, wParam, lParam) ? 0 : 1;
}

/*
 * Builds a window tree for the component to search: one main window with a command window in a
 * container, and decoys that each miss one trait of the real ones. Create makes the windows, then
 * repeats Arrange, RunQueue and DecoysComeFirst until the decoys precede the real windows in
 * enumeration order, so that a search taking the first near match goes wrong. FindCommandWindowOf
 * does the exact search by process id and needs no HostWindows object, so a second process can use
 * it.
 */
#include "tests/support/test_host/host_windows.h"

#include <string>

namespace test_host {

namespace {

// The container is 3300 - 40 = 3260 wide: room for the widest decoy of 3100, yet itself outside
// the widths FindCommandWindowOf accepts, although it has the same class as the command window.
constexpr int kMainWidth = 3300;
constexpr int kMainHeight = 400;
constexpr int kChildHeight = 60;

bool RegisterClasses() {
  static bool registered = false;
  if (registered) return true;
  for (const wchar_t* name : {kMainClass, kChildClass}) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    // If the second class fails, the first stays registered and the flag unset; the next attempt
    // then meets ERROR_CLASS_ALREADY_EXISTS and goes on.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  }
  registered = true;
  return true;
}

struct Enumeration {
  DWORD pid;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
  auto* enumeration = reinterpret_cast<Enumeration*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == enumeration->pid) enumeration->windows.push_back(window);
  return TRUE;
}

// Ignores pid, so callers pass 0. EnumChildWindows also visits children of children, which is how
// the command window is found below the container.
BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  reinterpret_cast<Enumeration*>(param)->windows.push_back(window);
  return TRUE;
}

// If the window has vanished, the buffer stays empty and matches no class name.
bool HasClass(HWND window, const wchar_t* name) {
  wchar_t buffer[64] = {};
  GetClassNameW(window, buffer, 64);
  return std::wstring(buffer) == name;
}

int ClientWidth(HWND window) {
  RECT client = {};
  return GetClientRect(window, &client) ? client.right : -1;
}

// Rounds of setting the order and letting the queue run: focus events come within a few.
constexpr int kOrderRounds = 20;
// With 20 rounds, Create gives up on the order after about one second.
constexpr DWORD kOrderSettleMs = 50;

void RunQueue(DWORD ms) {
  const ULONGLONG deadline = GetTickCount64() + ms;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

// Gives size() for a window that is not in the list, so a missing decoy never counts as coming
// before the real window.
size_t IndexOf(const std::vector<HWND>& windows, HWND window) {
  for (size_t i = 0; i < windows.size(); ++i) {
    if (windows[i] == window) return i;
  }
  return windows.size();
}

}  // namespace

// Destroying a top-level window takes its children along, so only the top levels are listed.
// DestroyWindow works only on the thread that made the window, which therefore has to run this
// destructor as well.
HostWindows::~HostWindows() {
  for (HWND window : top_levels_) {
    if (IsWindow(window)) DestroyWindow(window);
  }
}

HWND HostWindows::MakeTopLevel(const wchar_t* title, bool visible) {
  HWND window = CreateWindowExW(0, kMainClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                kMainWidth, kMainHeight, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window) {
    top_levels_.push_back(window);
    if (visible) ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  return window;
}

HWND HostWindows::MakeChild(HWND parent, int width, bool visible) {
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
  // Children stack downwards, so that each shows in a screenshot.
  static int top = 0;
  // Steps by 60 and wraps at 340: 60, 120, 180, 240, 300, then 20. The position is shared by all
  // parents.
  top = (top + kChildHeight) % (kMainHeight - kChildHeight);
  return CreateWindowExW(0, kChildClass, L"", style, 0, top, width, kChildHeight, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

bool HostWindows::Create(DWORD* error) {
  *error = 0;
  if (!RegisterClasses()) {
    *error = GetLastError();
    return false;
  }
  // The real windows first, moved behind the decoys afterwards (checked below, not assumed).
  main_ = MakeTopLevel(kMainTitle, true);
  HWND container = main_ ? MakeChild(main_, kMainWidth - 40, true) : nullptr;
  HWND narrow = container ? MakeChild(container, 3000, true) : nullptr;
  HWND wide = container ? MakeChild(container, 3100, true) : nullptr;
  HWND hidden = container ? MakeChild(container, kCommandWindowWidth, false) : nullptr;
  command_ = container ? MakeChild(container, kCommandWindowWidth, true) : nullptr;
  HWND lower = MakeTopLevel(L"Inbox - Mozilla thunderbird", true);
  HWND lowerChild = lower ? MakeChild(lower, kCommandWindowWidth, true) : nullptr;
  HWND invisibleMain = MakeTopLevel(kMainTitle, true);
  HWND invisibleChild = invisibleMain ? MakeChild(invisibleMain, kCommandWindowWidth, true) : nullptr;
  HWND childless = MakeTopLevel(kMainTitle, true);
  // A parent that could not be made leaves its children null, so testing the innermost windows
  // covers main_, the container and the other parents too.
  if (!narrow || !wide || !hidden || !command_ || !lowerChild || !invisibleChild || !childless) {
    *error = GetLastError();
    if (*error == 0) *error = ERROR_INVALID_WINDOW_HANDLE;
    return false;
  }
  // The order matters: DecoysComeFirst takes the first three as top-level windows and the rest as
  // descendants of main_. A new decoy has to go into its group, and a new top-level one also
  // changes the 3 there.
  decoys_ = {lower, invisibleMain, childless, narrow, wide, hidden};
  // Read before any component can see the window, so a later difference shows that it was
  // subclassed.
  command_procedure_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(command_, GWLP_WNDPROC));
  // Hidden only now, after its child was made with WS_VISIBLE: the child keeps that style, but
  // IsWindowVisible reports false for it because its parent is hidden.
  SetWindowPos(invisibleMain, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_HIDEWINDOW);
  // The display server's focus events reach Wine when they come and may raise a window, so the
  // order is set, the queue run, and the order checked, until it holds (bounded).
  for (int round = 0; round < kOrderRounds; ++round) {
    Arrange(invisibleMain);
    RunQueue(kOrderSettleMs);
    if (DecoysComeFirst()) return true;
  }
  *error = ERROR_INVALID_ORDINAL;
  return false;
}

void HostWindows::Arrange(HWND invisibleMain) {
  // The real windows go last among their siblings; Wine moves a window it hides below every
  // shown one, so the hidden decoy is brought to the top again.
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // For a child window HWND_BOTTOM means last among its siblings, so this puts the command window
  // behind the narrow, wide and hidden decoys.
  SetWindowPos(command_, HWND_BOTTOM, 0, 0, 0, 0, keep);
  SetWindowPos(main_, HWND_BOTTOM, 0, 0, 0, 0, keep);
  SetWindowPos(invisibleMain, HWND_TOP, 0, 0, 0, 0, keep);
  UpdateWindow(main_);
}

bool HostWindows::DecoysComeFirst() const {
  Enumeration tops{GetCurrentProcessId(), {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&tops));
  Enumeration children{0, {}};
  EnumChildWindows(main_, CollectChild, reinterpret_cast<LPARAM>(&children));
  const size_t mainAt = IndexOf(tops.windows, main_);
  const size_t commandAt = IndexOf(children.windows, command_);
  // Both enumerations run from top to bottom of the window order, so a smaller index means found
  // earlier. A real window missing from its list fails the check at once.
  bool ordered = mainAt < tops.windows.size() && commandAt < children.windows.size();
  for (size_t i = 0; ordered && i < 3; ++i) ordered = IndexOf(tops.windows, decoys_[i]) < mainAt;
  for (size_t i = 3; ordered && i < decoys_.size(); ++i)
    ordered = IndexOf(children.windows, decoys_[i]) < commandAt;
  return ordered;
}

HWND FindCommandWindowOf(DWORD pid) {
  Enumeration tops{pid, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&tops));
  // A main window without a fitting child does not end the search; the loop goes on to the next
  // one, which gets it past the childless decoy.
  for (HWND top : tops.windows) {
    wchar_t title[128] = {};
    GetWindowTextW(top, title, 128);
    if (!HasClass(top, kMainClass) || std::wstring(title) != kMainTitle || !IsWindowVisible(top))
      continue;
    Enumeration children{0, {}};
    EnumChildWindows(top, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children.windows) {
      const int width = ClientWidth(child);
      // Both bounds are exclusive, so the decoys of exactly 3000 and 3100 are refused and 3001 to
      // 3099 pass. A width of -1 from a failed query is refused as well.
      if (HasClass(child, kChildClass) && IsWindowVisible(child) && width > 3000 && width < 3100)
        return child;
    }
  }
  return nullptr;
}

}  // namespace test_host

/*
 * Answers modal windows in two steps, both on the thread that called Install. The hook notices an
 * activation and posts the window's handle to a message-only reader window; when a message loop
 * dispatches that message, Meet reads the window, prints a JSON line and posts the reply. The
 * static callbacks reach the installed object through g_hook. Answers are taken from the front of
 * one queue shared by boxes and own windows, and mismatches are noted in failures_.
 */
#include "tests/support/test_host/box_hook.h"

#include <algorithm>

#include "tests/support/test_host/json_lines.h"
#include "tools/json_writer/json_writer.h"

namespace test_host {

namespace {

// Set only after the reader window and the hook both exist, so a callback that finds it set has a
// reader to post to.
BoxHook* g_hook = nullptr;

// The static control that carries a message box's text.
constexpr int kBoxTextId = 0xFFFF;
// Longest window text read: the boxes' texts are a few lines.
constexpr int kMaxText = 4096;

// The own modal windows of the component that the hook closes when told.
const wchar_t* const kOwnModalClasses[] = {L"Baitward.OutlookAddin.SettingsWindow",
                                           L"System.ui.Window"};

std::wstring TextOf(HWND window) {
  std::wstring text(kMaxText, L'\0');
  // The count includes the terminator, so at most 4095 characters are read and a longer text is
  // cut. A result of 0 gives an empty string.
  const int length = GetWindowTextW(window, text.data(), kMaxText);
  text.resize(length > 0 ? length : 0);
  return text;
}

std::wstring ClassOf(HWND window) {
  // Zero-filled, so a failing call yields an empty name that matches no class.
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

struct Buttons {
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectButton(HWND window, LPARAM param) {
  // The style bit: the box itself is not shown yet when it is activated.
  if (_wcsicmp(ClassOf(window).c_str(), L"Button") == 0 &&
      (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE))
    reinterpret_cast<Buttons*>(param)->windows.push_back(window);
  return TRUE;
}

// 0 means that no button belongs to the word. "close" ends up there too, as it answers only the
// component's own windows.
int AnswerId(const std::string& answer) {
  if (answer == "yes") return IDYES;
  if (answer == "no") return IDNO;
  if (answer == "ok") return IDOK;
  if (answer == "cancel") return IDCANCEL;
  return 0;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  tools::AppendJsonEscaped(&out, text.data(), text.size(), tools::BadUtf16::kEscape);
  return out;
}

}  // namespace

constexpr UINT kMeetWindow = WM_APP + 1;
const wchar_t kReaderClass[] = L"BaitwardTestHost.BoxReader";

BoxHook::~BoxHook() {
  // The hook goes first, so that no activation is posted to a reader already destroyed.
  if (hook_) UnhookWindowsHookEx(hook_);
  if (reader_) DestroyWindow(reader_);
  // An object whose Install was refused must not clear the pointer of the one that is installed.
  if (g_hook == this) g_hook = nullptr;
}

LRESULT CALLBACK BoxHook::ReaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMeetWindow && g_hook) {
    try {
      HWND met = reinterpret_cast<HWND>(wParam);
      // The window may have been destroyed between the post and its dispatch.
      if (IsWindow(met)) g_hook->Meet(met);
    } catch (...) {
      // Nothing may unwind through the dispatching loop; the window stays for the time-out.
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool BoxHook::Install(DWORD* error) {
  *error = 0;
  if (g_hook) {
    *error = ERROR_ALREADY_EXISTS;
    return false;
  }
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ReaderProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kReaderClass;
  // The destructor leaves the class registered, so a later BoxHook in the same process finds it
  // there and uses it.
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    *error = GetLastError();
    return false;
  }
  reader_ = CreateWindowExW(0, kReaderClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!reader_) {
    *error = GetLastError();
    return false;
  }
  // No module is named because the procedure lies in this process; the thread id limits the hook
  // to this thread.
  hook_ = SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
  if (!hook_) {
    *error = GetLastError();
    return false;
  }
  g_hook = this;
  return true;
}

LRESULT CALLBACK BoxHook::HookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && g_hook) {
    try {
      g_hook->OnActivate(reinterpret_cast<HWND>(wParam));
    } catch (...) {
      // Nothing may unwind through the system's hook chain; the box stays for the time-out.
    }
  }
  // The rest of the chain decides about the activation; this hook only watches.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A null answer is written as JSON null and marks a box nobody expected.
std::string BoxHook::BoxLine(const SeenBox& box, const std::string* answer) {
  std::string line;
  tools::JsonWriter json(&line, tools::BadUtf16::kEscape);
  json.BeginObject();
  json.Key("box");
  json.BeginObject();
  json.Key("title");
  json.String(box.title.data(), box.title.size());
  json.Key("text");
  json.String(box.text.data(), box.text.size());
  json.Key("buttons");
  json.BeginArray();
  for (const std::wstring& button : box.buttons) json.String(button.data(), button.size());
  json.EndArray();
  json.EndObject();
  json.Key("answer");
  if (answer) {
    // Widened byte by byte, which is right for ASCII words such as "yes".
    std::wstring wide(answer->begin(), answer->end());
    json.String(wide.c_str());
  } else {
    json.Null();
  }
  json.EndObject();
  return line;
}

void BoxHook::OnActivate(HWND window) {
  // A window is activated again whenever focus comes back to it: each is met once.
  if (std::find(handled_.begin(), handled_.end(), window) != handled_.end()) return;
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  const std::wstring className = ClassOf(window);
  bool meet = className == L"#32770";
  // The own classes count only for windows that are not children, so a control of the same class
  // inside another window is not met.
  if (!(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
    for (const wchar_t* own : kOwnModalClasses) meet = meet || className == own;
  }
  if (!meet) return;
  // Noted before the post, so that a second activation before Meet runs does not post the window
  // twice.
  handled_.push_back(window);
  PostMessageW(reader_, kMeetWindow, reinterpret_cast<WPARAM>(window), 0);
}

void BoxHook::Meet(HWND window) {
  const std::wstring className = ClassOf(window);
  if (className == L"#32770") {
    AnswerBox(window);
  } else {
    CloseOwnWindow(window, className);
  }
}

void BoxHook::AnswerBox(HWND box) {
  SeenBox seen;
  seen.title = TextOf(box);
  if (HWND text = GetDlgItem(box, kBoxTextId)) seen.text = TextOf(text);
  Buttons buttons;
  EnumChildWindows(box, CollectButton, reinterpret_cast<LPARAM>(&buttons));
  // Buttons in their order on screen, left to right.
  std::stable_sort(buttons.windows.begin(), buttons.windows.end(), [](HWND a, HWND b) {
    RECT ra = {}, rb = {};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  for (HWND button : buttons.windows) {
    std::wstring label = TextOf(button);
    // The ampersand marks the access key: "&Yes" is reported as "Yes".
    label.erase(std::remove(label.begin(), label.end(), L'&'), label.end());
    seen.buttons.push_back(label);
  }
  seen_.push_back(seen);

  int id = 0;
  std::string answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
    id = AnswerId(answer);
    // An answer that does not fit is used up all the same. "yes" for a box with only OK gives
    // IDYES, for which there is no control: the failure is noted, id goes back to 0 and the box is
    // closed below through OK.
    if (id == 0 || !GetDlgItem(box, id)) {
      failures_.push_back("the box \"" + Narrow(seen.text) + "\" has no button for \"" + answer +
                          "\"");
      id = 0;
    }
    JsonLines::Instance().Print(BoxLine(seen, &answer));
  } else {
    failures_.push_back("a box the scenario did not expect: \"" + Narrow(seen.title) + "\": \"" +
                        Narrow(seen.text) + "\"");
    JsonLines::Instance().Print(BoxLine(seen, nullptr));
  }
  if (id == 0) {
    // Closed through the button that changes least.
    for (int harmless : {IDNO, IDCANCEL, IDOK}) {
      // The first button present wins: a box with OK and Cancel has no IDNO, so Cancel is pressed.
      if (GetDlgItem(box, harmless)) {
        id = harmless;
        break;
      }
    }
  }
  // Posted: the box's own loop presses it once it runs.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

void BoxHook::CloseOwnWindow(HWND window, const std::wstring& className) {
  std::string line;
  tools::JsonWriter json(&line, tools::BadUtf16::kEscape);
  const std::wstring title = TextOf(window);
  json.BeginObject();
  json.Key("window");
  json.BeginObject();
  json.Key("class");
  json.String(className.c_str());
  json.Key("title");
  json.String(title.data(), title.size());
  json.EndObject();
  json.Key("answer");
  // Only "close" is taken from the queue; any other answer stays there for the next box.
  if (!answers_.empty() && answers_.front() == "close") {
    answers_.pop_front();
    json.String(L"close");
  } else {
    failures_.push_back("a window the scenario did not expect: \"" + Narrow(title) + "\"");
    json.Null();
  }
  json.EndObject();
  JsonLines::Instance().Print(line);
  // Closed whether expected or not, so that its modal loop does not hold up the run.
  PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace test_host

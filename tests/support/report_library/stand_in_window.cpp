#include "tests/support/report_library/stand_in_window.h"

#include <exception>
#include <utility>

#include "foundation/base/scoped_handle.h"
#include "tests/support/report_library/stand_in_state.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/support/ui_testing/text_fit.h"

namespace quorvane_stand_in {

namespace {

const wchar_t kClassName[] = L"QuorvaneStandIn.ReportWindow";
const UINT kStepMessage = WM_APP + 41;
const UINT_PTR kStepTimer = 41;
// A button's control id is this plus its place in Scene::buttons; Handle subtracts it again to
// find the button.
const int kFirstButtonId = 100;
const int kWindowLeft = 40;
const int kWindowTop = 40;
const int kButtonEdge = 4;  // a push button's edge and focus frame around its caption

// Looks the module up by an address inside it, which gives the library rather than the program
// that loaded it. The reference count is left alone, so asking does not keep the library loaded.
HINSTANCE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

bool& ClassRegistered() {
  static bool registered = false;
  return registered;
}

// The three faces of the stand-in's windows, made once per load of the library.
struct Fonts {
  // A negative height asks for the character height without internal leading.
  Fonts()
      : normal(Make(-12, FW_NORMAL)), bold(Make(-12, FW_BOLD)), heading(Make(-17, FW_BOLD)) {}
  static HFONT Make(int height, int weight) {
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"Tahoma");
  }
  HFONT Get(Scene::Font font) const {
    switch (font) {
      case Scene::Font::kBold: return bold.Get();
      case Scene::Font::kHeading: return heading.Get();
      default: return normal.Get();
    }
  }
  base::ScopedFont normal;
  base::ScopedFont bold;
  base::ScopedFont heading;
};

const Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

// Turns a position and size into edges: (10, 20, 100, 30) becomes left 10, top 20, right 110,
// bottom 50.
RECT Rect(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

}  // namespace

// Empty text is dropped here, so neither Paint nor CutTexts meets it.
void Scene::AddLine(int x, int y, int w, int h, const std::wstring& text, Font font,
                    COLORREF colour) {
  if (!text.empty()) texts.push_back(Text{Rect(x, y, w, h), text, colour, font, true});
}
void Scene::AddBlock(int x, int y, int w, int h, const std::wstring& text, Font font,
                     COLORREF colour) {
  if (!text.empty()) texts.push_back(Text{Rect(x, y, w, h), text, colour, font, false});
}
// Only the pointer is kept, so the image must outlive the scene that draws it.
void Scene::AddPicture(int x, int y, int w, int h, const PngImage* image) {
  if (image != nullptr && !image->Empty()) pictures.push_back(Picture{Rect(x, y, w, h), image});
}
void Scene::AddIcon(int x, int y, int size, HICON icon) {
  if (icon != nullptr) icons.push_back(Icon{Rect(x, y, size, size), icon});
}
void Scene::AddFill(int x, int y, int w, int h, COLORREF colour) {
  fills.push_back(Fill{Rect(x, y, w, h), colour});
}
// The order of these calls matters: it decides the control ids.
void Scene::AddButton(const std::string& name, const std::wstring& text, int x, int y, int w,
                      int h) {
  buttons.push_back(Button{name, text, Rect(x, y, w, h)});
}
void Scene::AddTarget(const std::string& name, int x, int y, int w, int h) {
  targets.push_back(Target{name, Rect(x, y, w, h)});
}

// Windows refuses to unregister a class that still has windows, so they have to be destroyed
// first. Clearing the flag lets a later ShowWindowNow register the class again.
void UnregisterWindowClass() {
  if (ClassRegistered()) {
    UnregisterClassW(kClassName, OwnModule());
    ClassRegistered() = false;
  }
}

StandInWindow::StandInWindow(const char* kind, int clientWidth, int clientHeight)
    : StandInObject(kind), client_width_(clientWidth), client_height_(clientHeight) {}

// By now the derived part is gone, so no message may reach its overrides; DestroyNow detaches the
// window before destroying it.
StandInWindow::~StandInWindow() { DestroyNow(); }

void StandInWindow::ShowWindowNow(const std::wstring& caption) {
  if (window_ == nullptr) {
    if (!ClassRegistered()) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &StandInWindow::Procedure;
      wc.hInstance = OwnModule();
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.hbrBackground = nullptr;
      wc.lpszClassName = kClassName;
      // A class that is already there counts as success.
      if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        Breach("stand-in could not register its window class");
        return;
      }
      ClassRegistered() = true;
    }
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;
    // Grows the wanted client area by the caption and borders. With borders of 3, a client width
    // of 400 gives left -3 and right 403, so the window is created 406 wide.
    RECT frame = Rect(0, 0, client_width_, client_height_);
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    window_ = CreateWindowExW(exStyle, kClassName, caption.c_str(), style, kWindowLeft,
                              kWindowTop, frame.right - frame.left, frame.bottom - frame.top,
                              nullptr, nullptr, OwnModule(), this);
    if (window_ == nullptr) {
      Breach("stand-in could not create the window of " + Name());
      return;
    }
  } else {
    SetWindowTextW(window_, caption.c_str());
  }
  // The scene and buttons must exist before the window is shown, or the first paint would draw an
  // empty scene.
  Refresh();
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  // Paints at once instead of waiting for the caller to pump messages.
  RedrawWindow(window_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
}

void StandInWindow::HideWindowNow() {
  if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
}

void StandInWindow::DestroyNow() {
  if (window_ == nullptr) return;
  HWND window = window_;
  // Both links are cut before DestroyWindow, which sends messages synchronously: Procedure then
  // finds no object and leaves them to the default handling. The button handles are just
  // forgotten, since child windows are destroyed with their parent.
  window_ = nullptr;
  buttons_.clear();
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

bool StandInWindow::DestroyWindowNow() {
  const bool had = window_ != nullptr;
  DestroyNow();
  return had;
}

void StandInWindow::Refresh() {
  if (window_ == nullptr) return;
  // Built aside first, so that a BuildScene that throws leaves the old scene and its buttons in
  // step.
  Scene scene;
  BuildScene(&scene);
  scene_ = std::move(scene);
  SyncButtons();
  InvalidateRect(window_, nullptr, TRUE);
}

void StandInWindow::SetIcon(HICON icon) {
  if (window_ == nullptr) return;
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void StandInWindow::SetEnabled(bool enabled) {
  if (window_ != nullptr) EnableWindow(window_, enabled ? TRUE : FALSE);
}

// Reuses controls by name, so a button that stays keeps its handle, even when its own click caused
// the refresh. Going from buttons A, B to B, C: B is moved and gets id 100, C is created with id
// 101, and A, the only one left in buttons_, is destroyed.
void StandInWindow::SyncButtons() {
  std::map<std::string, HWND> kept;
  int id = kFirstButtonId;
  for (const Scene::Button& button : scene_.buttons) {
    HWND control = nullptr;
    const auto found = buttons_.find(button.name);
    if (found != buttons_.end()) {
      control = found->second;
      buttons_.erase(found);
      SetWindowTextW(control, button.text.c_str());
      SetWindowLongPtrW(control, GWLP_ID, id);
      MoveWindow(control, button.rect.left, button.rect.top, button.rect.right - button.rect.left,
                 button.rect.bottom - button.rect.top, TRUE);
    } else {
      control = CreateWindowExW(0, L"BUTTON", button.text.c_str(),
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                button.rect.left, button.rect.top,
                                button.rect.right - button.rect.left,
                                button.rect.bottom - button.rect.top, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), OwnModule(),
                                nullptr);
      if (control == nullptr) continue;
      SendMessageW(control, WM_SETFONT,
                   reinterpret_cast<WPARAM>(TheFonts().Get(Scene::Font::kNormal)), FALSE);
    }
    kept[button.name] = control;
    ++id;
  }
  for (const auto& gone : buttons_) DestroyWindow(gone.second);
  buttons_ = std::move(kept);
}

// Answers in screen coordinates, looking at button controls first and click areas second. When it
// gives false, for a hidden window or an unknown name, *screen is left as it was.
bool StandInWindow::ButtonRect(const std::string& name, RECT* screen) {
  if (!IsOnScreen() || screen == nullptr) return false;
  RECT area{};
  bool found = false;
  const auto button = buttons_.find(name);
  if (button != buttons_.end()) {
    found = GetWindowRect(button->second, &area) != FALSE;
    if (found) *screen = area;
    return found;
  }
  for (const Scene::Target& target : scene_.targets) {
    if (target.name == name) {
      area = target.rect;
      // Window rectangles are already in screen coordinates, but targets are in client ones; the
      // rectangle is converted as its two corner points.
      MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&area), 2);
      *screen = area;
      return true;
    }
  }
  return false;
}

bool StandInWindow::Press(const std::string& name) {
  const auto button = buttons_.find(name);
  if (button == buttons_.end()) return false;
  // Sent, not posted, so the click has been handled when Press returns.
  SendMessageW(button->second, BM_CLICK, 0, 0);
  return true;
}

bool StandInWindow::SavePng(const std::wstring& path) {
  if (!IsOnScreen()) return false;
  // Brings the window up to date first, so the picture shows the current scene and not a pending
  // repaint.
  RedrawWindow(window_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  try {
    return ui::testing::SavePngFile(
        ui::testing::Capture::OfWindow(window_, ui::testing::Capture::Area::kWindow), path);
  } catch (...) {
    return false;
  }
}

// Measures with the fonts and rectangles that Paint uses. Single lines are passed without the
// ellipsis flag, so the text is described at full length and not as shortened for drawing.
std::vector<std::string> StandInWindow::CutTexts() const {
  std::vector<ui::testing::DrawnText> drawn;
  for (const Scene::Text& text : scene_.texts) {
    drawn.push_back({"text", text.text, TheFonts().Get(text.font), text.rect,
                     text.singleLine ? UINT{DT_SINGLELINE | DT_NOPREFIX}
                                     : UINT{DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX}});
  }
  // A push button's caption, less the edge and focus frame it draws around it.
  for (const Scene::Button& button : scene_.buttons) {
    // Shrinks each side by the edge: an 80 by 24 button leaves 72 by 16 for its caption.
    RECT inside = button.rect;
    InflateRect(&inside, -kButtonEdge, -kButtonEdge);
    drawn.push_back({"button " + button.name, button.text, TheFonts().Get(Scene::Font::kNormal),
                     inside, DT_SINGLELINE | DT_NOPREFIX});
  }
  return ui::testing::CutTexts(drawn);
}

void StandInWindow::SnapshotIfAsked() {
  StandInState& state = StandInState::Get();
  const std::wstring folder = state.SnapshotFolder();
  if (folder.empty() || !IsOnScreen()) return;
  // The object's name with '#' replaced, plus the process-wide number: A#3 with snapshot 7 gives
  // A-3-7.png. The number keeps later pictures of the same object from overwriting earlier ones.
  std::wstring name(Name().begin(), Name().end());
  for (wchar_t& c : name) {
    if (c == L'#') c = L'-';
  }
  // The result is not checked, because the folder may exist already; a folder that cannot be made
  // shows up as a failed SavePng.
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring path =
      folder + L"\\" + name + L"-" + std::to_wstring(state.NextSnapshot()) + L".png";
  if (!SavePng(path)) Breach("snapshot not written: " + Utf8(path));
}

void StandInWindow::RunModalLoop() {
  script_ = StandInState::Get().TakeModalScript();
  next_step_ = 0;
  // Posted so that the first step runs inside the loop below, as a user's action would.
  if (!script_.empty() && window_ != nullptr) PostMessageW(window_, kStepMessage, 0, 0);
  bool quit = false;
  WPARAM code = 0;
  while (IsOnScreen()) {
    MSG msg;
    // No window filter: the thread's other windows stay alive during the loop, and script steps
    // can act on them.
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      code = msg.wParam;
      break;
    }
    if (got == -1) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Drops steps not reached when the window closed early; a step message still in the queue then
  // finds nothing to run.
  script_.clear();
  if (quit) {
    Note("modal loop ended by WM_QUIT " + std::to_string(code));
    if (IsOnScreen()) OnQuit();
    // GetMessageW has consumed the WM_QUIT, so without this an outer loop would never see it and
    // would go on running.
    PostQuitMessage(static_cast<int>(code));
  }
}

void StandInWindow::RunNextStep() {
  if (next_step_ >= script_.size() || !IsOnScreen()) return;
  // Copied, so the step stays valid if its action changes script_. The index moves on first, which
  // also makes the number in the breach below count from 1.
  const ModalStep step = script_[next_step_++];
  StandInObject* target = this;
  // An empty object name means this window. An unknown name gives null, which makes the step fail;
  // the dynamic casts below also turn null into a failure.
  if (!step.object.empty()) target = StandInState::Get().Find(step.object);
  bool done = target != nullptr;
  switch (step.kind) {
    case ModalStep::Kind::kFire:
      done = done && target->Fire(step.name, step.text, step.value);
      break;
    case ModalStep::Kind::kPress: {
      auto* windowed = dynamic_cast<StandInWindow*>(target);
      done = windowed != nullptr && windowed->Press(step.name);
      break;
    }
    case ModalStep::Kind::kCall:
      if (step.call) step.call();
      break;
    case ModalStep::Kind::kWait:
      if (window_ != nullptr) SetTimer(window_, kStepTimer, step.value, nullptr);
      // Returns without posting the next step; the timer does that when the wait is over.
      return;
    case ModalStep::Kind::kSnapshot: {
      auto* windowed = dynamic_cast<StandInWindow*>(target);
      done = windowed != nullptr && windowed->SavePng(step.text);
      break;
    }
  }
  if (!done) Breach("modal script step " + std::to_string(next_step_) + " failed: " + step.name);
  // One message per step lets paints and other queued messages run in between. It is posted after
  // a failure too, so one failed step does not stop the script.
  if (window_ != nullptr) PostMessageW(window_, kStepMessage, 0, 0);
}

LRESULT CALLBACK StandInWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  try {
    // The object's pointer arrives with this message and is stored for later ones. window_ is
    // still null until CreateWindowExW returns, so messages sent during creation go to the default
    // handling.
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<StandInWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Exceptions are caught around this call because they must not unwind through the system code
    // that called the procedure.
    if (self != nullptr && self->window_ == window) return self->Handle(message, wParam, lParam);
  } catch (const std::exception& e) {
    StandInState::Get().Breach(std::string("stand-in window procedure failed: ") + e.what());
    return 0;
  } catch (...) {
    StandInState::Get().Breach("stand-in window procedure failed");
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT StandInWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background as erased, because Paint fills the whole client area itself; erasing
      // first would only flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      if (dc != nullptr) {
        Paint(dc);
        EndPaint(window_, &ps);
      }
      return 0;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        // Id 102 gives index 2. Ids outside the scene's buttons are ignored.
        const int id = LOWORD(wParam) - kFirstButtonId;
        if (id >= 0 && static_cast<size_t>(id) < scene_.buttons.size()) {
          // The name is copied because OnButton may refresh the window and replace scene_.
          const std::string name = scene_.buttons[id].name;
          OnButton(name);
        }
        return 0;
      }
      break;
    case WM_LBUTTONUP: {
      // The casts keep the sign, as coordinates can be negative when the mouse is released outside
      // the client area.
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      for (const Scene::Target& target : scene_.targets) {
        if (PtInRect(&target.rect, point)) {
          const std::string name = target.name;
          OnTarget(name);
          // The first matching target wins. Leaving the loop is also required, since OnTarget may
          // have replaced the list being walked.
          break;
        }
      }
      return 0;
    }
    case WM_CLOSE:
      OnCloseBox();
      // Not passed on: the default handling would destroy the window behind the object's back.
      return 0;
    case WM_TIMER:
      if (wParam == kStepTimer) {
        // Windows timers repeat, so it is stopped on its first tick to continue the script just
        // once.
        KillTimer(window_, kStepTimer);
        PostMessageW(window_, kStepMessage, 0, 0);
        return 0;
      }
      break;
    default:
      if (message == kStepMessage) {
        RunNextStep();
        return 0;
      }
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// Draws from back to front: background, bands, pictures, icons, then texts, so that texts stay
// readable over the rest. Buttons are child windows and paint themselves.
void StandInWindow::Paint(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  base::ScopedBrush background(CreateSolidBrush(kBackground));
  FillRect(dc, &client, background.Get());
  for (const Scene::Fill& fill : scene_.fills) {
    base::ScopedBrush brush(CreateSolidBrush(fill.colour));
    FillRect(dc, &fill.rect, brush.Get());
  }
  for (const Scene::Picture& picture : scene_.pictures) {
    picture.image->Draw(dc, picture.rect.left, picture.rect.top,
                        picture.rect.right - picture.rect.left,
                        picture.rect.bottom - picture.rect.top);
  }
  for (const Scene::Icon& icon : scene_.icons) {
    DrawIconEx(dc, icon.rect.left, icon.rect.top, icon.icon, icon.rect.right - icon.rect.left,
               icon.rect.bottom - icon.rect.top, 0, nullptr, DI_NORMAL);
  }
  // Without this, each text would be drawn on a box of the background colour and cover the bands
  // below it.
  SetBkMode(dc, TRANSPARENT);
  for (const Scene::Text& text : scene_.texts) {
    base::ScopedSelectObject font(dc, TheFonts().Get(text.font));
    SetTextColor(dc, text.colour);
    RECT rect = text.rect;
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    const UINT format = text.singleLine
                            ? DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX
                            : DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
    DrawTextW(dc, text.text.c_str(), static_cast<int>(text.text.size()), &rect, format);
  }
}

}  // namespace quorvane_stand_in

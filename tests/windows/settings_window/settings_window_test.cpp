// The settings window as a person meets it: opened modally (ShowSettingsModal) while the main
// window is disabled, driven by real clicks and keys and by typing, and what OK saved read back
// from the registry by a fresh settings object. Scripts act inside the window's own loop, with
// a watchdog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/base/scoped_handle.h"
#include "foundation/settings/settings.h"
#include "mail/links/open_in_browser.h"
#include "tests/support/own_windows/modal_script.h"
#include "tests/support/own_windows/own_windows_testing.h"
#include "tests/support/ui_testing/input.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/support/ui_testing/text_fit.h"
#include "ui/thread_ui_state.h"
#include "windows/about/host_access.h"
#include "windows/settings_window/settings_window.h"

namespace windows {
namespace {

using testing::ModalScript;

// SetUp and TearDown delete this key under HKEY_CURRENT_USER with everything below it, so nothing
// stored there for the user survives a run.
const wchar_t kKey[] = L"Software\\Kessmoor\\Baitward\\Thunderbird";

HWND g_main = nullptr;
// SetHostAccess takes a plain function, which cannot carry the fixture with it; the window handle
// therefore sits in a global.
HWND MainWindow() { return g_main; }

std::vector<std::wstring> g_opened;
// Notes the target and reports success without starting a browser. A null lpFile becomes an empty
// text, since a std::wstring cannot be made from null.
BOOL WINAPI RecordShell(SHELLEXECUTEINFOW* info) {
  g_opened.push_back(info->lpFile ? info->lpFile : L"");
  return TRUE;
}

std::vector<uint16_t> g_language_changes;
void RecordLanguage(uint16_t langId) { g_language_changes.push_back(langId); }
// Throws out of the language switch, to let a test see what the window does when applying fails
// halfway.
void ThrowingLanguageHook(uint16_t) { throw std::runtime_error("language switch failed"); }

// Copies of the saved values, which outlive the settings object that Reload reads them with.
struct Stored {
  int language;
  bool always;
  std::wstring host;
  uint16_t port;
  std::wstring user;
  std::wstring password;
};

// Reads through an object of its own, so a value that was only set in the global settings and
// never saved does not show up. If Load throws, the failure is recorded and the test goes on with
// what the object then holds.
Stored Reload() {
  base::Settings settings;
  try {
    settings.Load();
  } catch (...) {
    ADD_FAILURE() << "nothing stored";
  }
  return Stored{settings.GetLanguage(),         settings.GetLinkPanelDisplayAlways(),
                settings.GetProxyHost().GetString(), settings.GetProxyPort(),
                settings.GetProxyUser().GetString(), settings.GetProxyPassword().GetString()};
}

std::wstring Text(ui::Window& control) { return testing::WindowText(control.GetHandle()); }

bool Checked(ui::Window& button) { return button.SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Posts characters instead of setting the text, so the field's own filter for typed input takes
// part. They arrive only when the window's loop runs; a result has to be read in a later step.
void Type(ui::Window& field, const wchar_t* text) {
  for (const wchar_t* p = text; *p; ++p) PostMessageW(field.GetHandle(), WM_CHAR, *p, 1);
}

// Gives each test known saved settings, a main window of its own and recorders in place of the
// shell and the language switch. Tests hand their steps to Run, which opens the window and returns
// once it is closed.
class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    base::Settings& settings = base::GlobalSettings();
    // The global settings live on from test to test, so each value the tests change is put back
    // before saving.
    settings.SetLanguage(1);
    settings.SetLinkPanelDisplayAlways(true);
    settings.SetProxyHost(base::RefStringW());
    settings.SetProxyPort(0);
    settings.SetProxyUser(base::RefStringW());
    settings.SetProxyPassword(base::RefStringW());
    settings.Save();
    main_.reset(new testing::HostWindow(40, 20, 300, 20, RGB(255, 255, 255)));
    g_main = main_->Get();
    SetHostAccess(&MainWindow, nullptr);
    g_opened.clear();
    g_language_changes.clear();
    mail::SetShellExecuteFunction(&RecordShell);
    base::SetLanguageChangeHook(&RecordLanguage);
  }

  void TearDown() override {
    // The hooks and the host access are withdrawn before the main window is destroyed, so that
    // nobody can ask for it through MainWindow in between.
    base::SetLanguageChangeHook(nullptr);
    mail::SetShellExecuteFunction(nullptr);
    SetHostAccess(nullptr, nullptr);
    main_.reset();
    g_main = nullptr;
    base::GlobalSettings().SetLanguage(1);
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  }

  // Opens the window as the component does (main window disabled around it); the steps run
  // inside its loop after a first one that finds it; the last one closes it.
  // closedByItself: the window went through its own closing, which enables the main window;
  // after a failure the caller enables it.
  void Run(std::vector<ModalScript::Step> steps, bool closedByItself = true) {
    window_ = nullptr;
    handle_ = nullptr;
    // Goes before the caller's steps, because they use window_ and handle_. Returning false means
    // not yet: the step is tried again until the window is there.
    steps.insert(steps.begin(), [this] {
      handle_ = testing::FindThreadWindow(SettingsWindow::kClassName);
      if (handle_ == nullptr) return false;
      ui::ThreadUiState* state = ui::GetThreadUiState(false);
      // The registry of this thread leads from the handle to the C++ object; the class check has
      // to pass before the static_cast below is allowed.
      ui::Window* found = state ? state->registry.Find(handle_) : nullptr;
      if (found == nullptr || !found->IsKindOf(SettingsWindow::StaticClassId())) return false;
      window_ = static_cast<SettingsWindow*>(found);
      UpdateWindow(handle_);
      return true;
    });
    // The second function destroys a window that is still open when the script gives up; otherwise
    // ShowSettingsModal would not return.
    ModalScript script(std::move(steps), [] {
      if (HWND window = testing::FindThreadWindow(SettingsWindow::kClassName)) DestroyWindow(window);
    });
    // Disabled here on purpose: if it is enabled after the call, the window's own closing did
    // that.
    EnableWindow(g_main, FALSE);
    ShowSettingsModal();
    if (closedByItself) {
      EXPECT_TRUE(IsWindowEnabled(g_main)) << "closing enables the main window";
    }
    EnableWindow(g_main, TRUE);
    EXPECT_TRUE(script.Finished()) << "the window closed at step " << script.StepReached();
    EXPECT_FALSE(IsWindow(handle_));
    EXPECT_FALSE(script.TimedOut()) << "step " << script.StepReached() << " never finished";
    int code = 0;
    // A WM_QUIT left in the queue would end the next message loop on this thread at once, and with
    // it the next test's window.
    EXPECT_FALSE(testing::TakeQuitMessage(&code)) << "WM_QUIT " << code << " left";
  }

  // Takes a function, not the control itself: the steps are put together before the window exists,
  // while window_ is still null.
  ModalScript::Step ClickOn(std::function<ui::Window&()> control) {
    return [control] { return ui::testing::SendLeftClick(testing::CentreOnScreen(control().GetHandle())); };
  }
  ModalScript::Step ClickOk() { return ClickOn([this]() -> ui::Window& { return window_->GetOkButton(); }); }
  ModalScript::Step ClickCancel() {
    return ClickOn([this]() -> ui::Window& { return window_->GetCancelButton(); });
  }
  // The focus goes to the window itself, so the key is not taken by one of its fields or buttons.
  ModalScript::Step KeyToWindow(WORD key) {
    return [this, key] {
      SetForegroundWindow(handle_);
      SetFocus(handle_);
      return testing::SendKey(key);
    };
  }

  std::unique_ptr<testing::HostWindow> main_;
  SettingsWindow* window_ = nullptr;
  HWND handle_ = nullptr;
};

TEST_F(SettingsWindowTest, OkSavesTheProxyAsTheRulesSay) {
  const struct {
    const char* what;
    const wchar_t* typedHost;  // typed into the field
    const wchar_t* pastedPort;  // set as a paste sets it
    bool authentication;
    const wchar_t* user;
    const wchar_t* password;
    const wchar_t* host;  // as saved
    uint16_t port;
    const wchar_t* savedUser;
    const wchar_t* savedPassword;
  } kCases[] = {
      {"empty host: port 0", L"", L"8080", false, L"", L"", L"", 0, L"", L""},
      {"a port", L"proxy.example", L"8080", false, L"", L"", L"proxy.example", 8080, L"", L""},
      {"five digits keep their low 16 bits", L"proxy.example", L"99999", false, L"", L"",
       L"proxy.example", 34463, L"", L""},
      {"a pasted port up to its first letter", L"proxy.example", L"8o80", false, L"", L"",
       L"proxy.example", 8, L"", L""},
      {"capitals and blanks of the host", L"  Proxy.EXAMPLE ", L"3128", false, L"", L"",
       L"proxy.example", 3128, L"", L""},
      {"authentication off: user and password empty", L"proxy.example", L"3128", false,
       L"anna", L"secret", L"proxy.example", 3128, L"", L""},
      {"authentication on: trimmed", L"proxy.example", L"3128", true, L" anna ", L"secret",
       L"proxy.example", 3128, L"anna", L"secret"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The window opens with the global values, and typing adds to what a field holds, so the host
    // of the case before has to go.
    base::GlobalSettings().SetProxyHost(base::RefStringW());
    Run({[&] {
           Type(window_->GetHostField(), c.typedHost);
           // SetText bypasses the filter for typed characters; that is how a letter gets into the
           // port field.
           window_->GetPortField().SetText(c.pastedPort);
           window_->GetUserField().SetText(c.user);
           window_->GetPasswordField().SetText(c.password);
           // This only checks the box and never clears it. A stored user makes the window open
           // with the box checked, so the row with authentication has to stay last.
           if (c.authentication) window_->GetAuthenticationChoice().SendMessage(BM_SETCHECK, BST_CHECKED, 0);
           return true;
         },
         [&] {
           // Typed capitals appear in lower case.
           std::wstring lowered = c.typedHost;
           for (wchar_t& ch : lowered) ch = static_cast<wchar_t>(towlower(ch));
           // The blanks are still in the field and disappear only on saving. Until the posted
           // characters have arrived this is false, which also holds back the click on OK.
           return Text(window_->GetHostField()) == lowered;
         },
         ClickOk()});
    const Stored stored = Reload();
    EXPECT_EQ(std::wstring(c.host), stored.host);
    // 99999 does not fit into 16 bits and leaves 99999 - 65536 = 34463; 8o80 is read up to the
    // letter and gives 8.
    EXPECT_EQ(c.port, stored.port);
    EXPECT_EQ(std::wstring(c.savedUser), stored.user);
    EXPECT_EQ(std::wstring(c.savedPassword), stored.password);
  }
}

TEST_F(SettingsWindowTest, TheFieldsKeepTheirLimitsAndKinds) {
  Run({[&] {
         // Without a and b the digits are 12345678, of which the first five stay.
         Type(window_->GetPortField(), L"12ab345678");
         // 200 characters run into the limit of 128. They are posted after those for the port, so
         // once the host field is full the port's characters have been handled as well.
         Type(window_->GetHostField(), std::wstring(200, L'h').c_str());
         return true;
       },
       [&] { return Text(window_->GetHostField()).size() == 128; },
       [&] {
         EXPECT_EQ(L"12345", Text(window_->GetPortField())) << "digits only, at most five";
         EXPECT_NE(0, GetWindowLongW(window_->GetPasswordField().GetHandle(), GWL_STYLE) & ES_PASSWORD);
         return true;
       },
       ClickCancel()});
}

TEST_F(SettingsWindowTest, StoredValuesAreShownAndTheCheckBoxEnablesTheFieldsAtOnce) {
  base::Settings& settings = base::GlobalSettings();
  // These values are set but not saved, so the window has to take what it shows from the global
  // settings object.
  settings.SetLinkPanelDisplayAlways(false);
  settings.SetProxyHost(base::RefStringW(L"proxy.example", -1));
  settings.SetProxyPort(3128);
  Run({[&] {
         EXPECT_FALSE(Checked(window_->GetEveryTimeChoice()));
         EXPECT_TRUE(Checked(window_->GetOnlyOnceChoice()));
         EXPECT_EQ(L"proxy.example", Text(window_->GetHostField()));
         EXPECT_EQ(L"3128", Text(window_->GetPortField()));
         EXPECT_FALSE(Checked(window_->GetAuthenticationChoice()));
         EXPECT_FALSE(IsWindowEnabled(window_->GetUserField().GetHandle()));
         EXPECT_FALSE(IsWindowEnabled(window_->GetPasswordField().GetHandle()));
         return true;
       },
       ClickOn([this]() -> ui::Window& { return window_->GetAuthenticationChoice(); }),
       [&] { return IsWindowEnabled(window_->GetUserField().GetHandle()) != FALSE; },
       [&] {
         EXPECT_TRUE(IsWindowEnabled(window_->GetPasswordField().GetHandle()));
         return true;
       },
       ClickCancel()});
  // With a user stored the choice is checked and the fields hold the values.
  settings.SetProxyUser(base::RefStringW(L"anna", -1));
  settings.SetProxyPassword(base::RefStringW(L"secret", -1));
  Run({[&] {
         EXPECT_TRUE(Checked(window_->GetAuthenticationChoice()));
         EXPECT_EQ(L"anna", Text(window_->GetUserField()));
         EXPECT_TRUE(IsWindowEnabled(window_->GetPasswordField().GetHandle()));
         return true;
       },
       KeyToWindow(VK_ESCAPE)});
}

TEST_F(SettingsWindowTest, ChoosingDeutschSwitchesTheLanguageAtOnce) {
  Run({[&] {
         EXPECT_EQ(0, window_->GetLanguageList().GetCurSel());
         EXPECT_EQ(2, window_->GetLanguageList().GetCount());
         EXPECT_EQ(L"English", std::wstring(window_->GetLanguageList().GetText(0).GetString()));
         EXPECT_EQ(L"Deutsch", std::wstring(window_->GetLanguageList().GetText(1).GetString()));
         // The list counts from 0 and the settings from 1: index 1 is saved as language 2 and
         // reaches the hook as 1031.
         window_->GetLanguageList().SetCurSel(1);
         window_->GetOnlyOnceChoice().SendMessage(BM_CLICK, 0, 0);
         return true;
       },
       ClickOk()});
  EXPECT_EQ(2, Reload().language);
  EXPECT_FALSE(Reload().always);
  // Comparing the whole list also demands that the hook was called exactly once.
  EXPECT_EQ(std::vector<uint16_t>{1031}, g_language_changes);
}

TEST_F(SettingsWindowTest, EscapeSavesNothingAndEnterInTheWindowApplies) {
  Run({[&] {
         window_->GetHostField().SetText(L"proxy.example");
         window_->GetPortField().SetText(L"8080");
         return true;
       },
       KeyToWindow(VK_ESCAPE)});
  // SetUp saved an empty host, so a name here would mean that Escape had saved the field.
  EXPECT_EQ(L"", Reload().host);
  Run({[&] {
         window_->GetHostField().SetText(L"proxy.example");
         window_->GetPortField().SetText(L"8080");
         return true;
       },
       KeyToWindow(VK_RETURN)});
  EXPECT_EQ(L"proxy.example", Reload().host);
  EXPECT_EQ(8080, Reload().port);
}

TEST_F(SettingsWindowTest, TheHelpLinkOpensTheHelpOfTheLanguage) {
  const struct {
    const char* what;
    int language;
    const wchar_t* page;
  } kCases[] = {{"English", 1, L"/en/help.html"}, {"German", 2, L"/de/help.html"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    g_opened.clear();
    base::GlobalSettings().SetLanguage(c.language);
    // The middle step waits for the shell call; a link that opens nothing therefore shows up as a
    // step that never finished.
    Run({ClickOn([this]() -> ui::Window& { return window_->GetHelpLink(); }),
         [] { return !g_opened.empty(); }, ClickCancel()});
    ASSERT_EQ(1u, g_opened.size());
    const std::wstring& url = g_opened[0];
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with"; the next check means "ends with".
    EXPECT_EQ(0u, url.rfind(L"http://", 0));
    EXPECT_EQ(url.size() - wcslen(c.page), url.rfind(c.page)) << std::string(url.begin(), url.end());
  }
}

TEST_F(SettingsWindowTest, LayoutAndTextsInBothLanguages) {
  const struct {
    const char* what;
    int language;
    const char* screenshot;
    const wchar_t* title;
    const wchar_t* cancel;
  } kCases[] = {{"English", 1, "settings-en", L"Settings", L"Cancel"},
                {"German", 2, "settings-de", L"Einstellungen", L"Abbrechen"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    base::GlobalSettings().SetLanguage(c.language);
    Run({[&] {
           RECT client;
           GetClientRect(handle_, &client);
           EXPECT_EQ(432, client.right);
           // Taller only by the lines that the explanations of the language need.
           EXPECT_LE(496, client.bottom);
           // The explanations may add less than four lines of 13, so the height lies between 496
           // and 496 + 52 - 1 = 547.
           EXPECT_GT(496 + 4 * 13, client.bottom);
           EXPECT_EQ(std::wstring(c.title), testing::WindowText(handle_));
           EXPECT_EQ(std::wstring(c.cancel),
                     std::wstring(window_->GetCancelButton().GetButtonText().GetString()));
           int x, y, w, h;
           window_->GetOkButton().GetBounds(&x, &y, &w, &h);
           EXPECT_EQ(236, x);
           // Measured from the bottom edge, because the buttons move down with the height that the
           // language needs.
           EXPECT_EQ(client.bottom - 49, y);
           window_->GetCancelButton().GetBounds(&x, &y, &w, &h);
           EXPECT_EQ(314, x);
           EXPECT_EQ(client.bottom - 49, y);
           EXPECT_EQ(c.language - 1, window_->GetLanguageList().GetCurSel());
           // Every text can be read whole, and no control lies over another.
           for (const std::string& cut :
                ui::testing::CutTexts(ui::testing::ChildTexts(handle_))) {
             ADD_FAILURE() << "cut: " << cut;
           }
           for (const std::string& overlap : ui::testing::OverlappingChildren(handle_))
             ADD_FAILURE() << "overlapping: " << overlap;
           // Paints the window and its children before the call returns, so the picture holds no
           // part that is still waiting to be drawn.
           RedrawWindow(handle_, nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
           EXPECT_FALSE(ui::testing::SaveWindowScreenshot(handle_, c.screenshot).empty());
           return true;
         },
         ClickCancel()});
  }
}

TEST_F(SettingsWindowTest, AFailureWhileApplyingEndsTheWindowQuietly) {
  // Choosing Deutsch makes OK call this hook, which throws. The window then does not go through
  // its own closing, so Run gets false and enables the main window itself.
  base::SetLanguageChangeHook(&ThrowingLanguageHook);
  Run({[&] {
         window_->GetLanguageList().SetCurSel(1);
         return true;
       },
       ClickOk()},
      false);
  EXPECT_EQ(0, testing::CountThreadWindows(SettingsWindow::kClassName));
}

TEST(SettingsWindowFontsTest, AFontThatGotTheValueOfADeletedOneSurvivesTheObject) {
  std::unique_ptr<SettingsWindow> window(new SettingsWindow);
  window->CreateChild(nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  HFONT deleted[SettingsWindow::kFontCount];
  // The values are noted while the window lives, because GetFont gives null once it is destroyed.
  for (int i = 0; i < SettingsWindow::kFontCount; ++i) deleted[i] = window->GetFont(i);
  DestroyWindow(window->GetHandle());
  for (int i = 0; i < SettingsWindow::kFontCount; ++i)
    EXPECT_EQ(nullptr, window->GetFont(i)) << "deleted with the window, handle cleared";
  // The system hands a freed font value out again after a while: fonts are made (and the
  // others deleted at once) until one has the value of a deleted one.
  std::vector<HFONT> kept;
  // The limit ends the search if no old value ever returns; the assertion after the loop then
  // reports it.
  for (int i = 0; i < 140000 && kept.empty(); ++i) {
    LOGFONTW font{};
    font.lfHeight = 12;
    wcscpy(font.lfFaceName, L"Tahoma");
    HFONT made = CreateFontIndirectW(&font);
    bool same = false;
    for (HFONT old : deleted) same = same || made == old;
    if (same) {
      // This font stays alive and plays one that belongs to somebody else but has the value of a
      // font the window once owned.
      kept.push_back(made);
    } else {
      DeleteObject(made);
    }
  }
  ASSERT_FALSE(kept.empty()) << "no freed font value came back";
  // The step under test: had the object kept its old handle values, destroying it would now delete
  // the font held in kept.
  window.reset();
  for (HFONT font : kept) {
    LOGFONTW read{};
    // GetObjectW returns 0 for a handle that no longer names an object, so any other result shows
    // that the font is still alive.
    EXPECT_NE(0, GetObjectW(font, sizeof(read), &read)) << "a live font was deleted";
    DeleteObject(font);
  }
}

}  // namespace
}  // namespace windows

// The About window as a person meets it: a real click on the progress control's logo opens it
// over the mail client's main window (a test window the accessors hand out), which is disabled
// while it is open; every way of closing it enables the main window again and leaves no
// WM_QUIT behind. Scripts act inside the About's own loop, with a watchdog.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/resource_module.h"
#include "foundation/messages/error_report.h"
#include "mail/links/open_in_browser.h"
#include "resources/image_ids.h"
#include "tests/support/own_windows/modal_script.h"
#include "tests/support/own_windows/own_windows_testing.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/input.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/support/ui_testing/text_fit.h"
#include "windows/about/about_window.h"
#include "windows/about/host_access.h"
#include "windows/about/ui_font.h"
#include "windows/progress/phishing_progress_bar.h"

namespace windows {
namespace {

using testing::HostWindow;
using testing::ModalScript;
using ui::testing::Capture;

constexpr COLORREF kHost = RGB(232, 240, 224);

HWND g_main = nullptr;
HWND MainWindow() { return g_main; }

std::vector<bool> g_closed;  // the includingSummary of each request to close the reports
void RecordClose(bool includingSummary) { g_closed.push_back(includingSummary); }

struct ShellCall {
  std::wstring verb;
  std::wstring file;
  int show;
};
std::vector<ShellCall> g_shell;
BOOL WINAPI RecordShell(SHELLEXECUTEINFOW* info) {
  g_shell.push_back({info->lpVerb ? info->lpVerb : L"", info->lpFile ? info->lpFile : L"",
                     info->nShow});
  return TRUE;
}

// The About window: the thread's visible popup of the toolkit's class, owned by the main window.
HWND FindAbout() {
  HWND window = testing::FindThreadWindow(L"System.ui.Window");
  if (window == nullptr || (GetWindowLongW(window, GWL_STYLE) & WS_POPUP) == 0) return nullptr;
  return window;
}

// Dispatches until done() or a WM_QUIT; its code in *quit (-1 when none came).
bool PumpUntilDone(const std::function<bool()>& done, DWORD timeoutMs, int* quit) {
  *quit = -1;
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        *quit = static_cast<int>(msg.wParam);
        return true;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (done()) return true;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

class AboutWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.reset(new HostWindow(40, 60, 600, 20, kHost));
    g_main = main_->Get();
    g_closed.clear();
    g_shell.clear();
    SetHostAccess(&MainWindow, nullptr);
    base::SetCloseReportWindowsFunction(&RecordClose);
    mail::SetShellExecuteFunction(&RecordShell);
    bar_.reset(new PhishingProgressBar);
    ProgressBarParams params;
    params.parent = main_->Get();
    params.logo = base::ResourceModule(GetModuleHandleW(nullptr), 0).LoadImage(IDB_PROGRESS_LOGO);
    params.area = {0, 0, 600, 20};
    ASSERT_TRUE(bar_->Create(params));
  }

  void TearDown() override {
    bar_.reset();
    main_.reset();
    g_main = nullptr;
    SetHostAccess(nullptr, nullptr);
    base::SetCloseReportWindowsFunction(nullptr);
    mail::SetShellExecuteFunction(nullptr);
  }

  // Clicks the logo for real; the steps run inside the About's loop, after a first step that
  // waits for the window, lifts it on top and checks that the main window is disabled.
  // Returns the code of a WM_QUIT that reached the test's loop, -1 when none did.
  int ClickLogo(std::vector<ModalScript::Step> steps) {
    about_ = nullptr;
    disabled_while_open_ = false;
    steps.insert(steps.begin(), [this] {
      about_ = FindAbout();
      if (about_ == nullptr) return false;
      SetWindowPos(about_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      UpdateWindow(about_);
      disabled_while_open_ = !IsWindowEnabled(g_main);
      return true;
    });
    // The last step: the window has gone.
    steps.push_back([this] { return about_ != nullptr && !IsWindow(about_); });
    ModalScript script(std::move(steps), [] {
      if (HWND about = FindAbout()) DestroyWindow(about);
    });
    EXPECT_TRUE(ui::testing::SendLeftClick(testing::CentreOnScreen(bar_->GetLogo().GetHandle())));
    int quit = -1;
    EXPECT_TRUE(PumpUntilDone([&] { return script.Finished() || script.TimedOut(); }, 20000,
                              &quit));
    EXPECT_FALSE(script.TimedOut()) << "step " << script.StepReached() << " never finished";
    return quit;
  }

  // A step that sends a key to the About window, which has the focus.
  static ModalScript::Step Key(HWND* about, WORD key) {
    return [about, key] {
      SetForegroundWindow(*about);
      SetFocus(*about);
      return testing::SendKey(key);
    };
  }

  static ModalScript::Step Click(HWND* about, POINT client) {
    return [about, client] {
      POINT screen = client;
      ClientToScreen(*about, &screen);
      return ui::testing::SendLeftClick(screen);
    };
  }

  std::unique_ptr<HostWindow> main_;
  std::unique_ptr<PhishingProgressBar> bar_;
  HWND about_ = nullptr;
  bool disabled_while_open_ = false;
};

TEST_F(AboutWindowTest, EveryWayOfClosingEnablesTheMainWindowAndLeavesNoQuit) {
  const struct {
    const char* what;
    ModalScript::Step (*close)(HWND*);
  } kCases[] = {
      {"Escape", [](HWND* about) { return Key(about, VK_ESCAPE); }},
      {"Enter", [](HWND* about) { return Key(about, VK_RETURN); }},
      {"the OK button", [](HWND* about) { return Click(about, POINT{213 + 37, 192 + 12}); }},
      {"the close button", [](HWND* about) { return Click(about, POINT{300 - 5 - 8, 5 + 7}); }},
      {"WM_CLOSE", [](HWND* about) -> ModalScript::Step {
         return [about] { return PostMessageW(*about, WM_CLOSE, 0, 0) != FALSE; };
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    g_closed.clear();
    EXPECT_EQ(-1, ClickLogo({c.close(&about_)}));
    EXPECT_TRUE(disabled_while_open_);
    EXPECT_TRUE(IsWindowEnabled(g_main));
    EXPECT_EQ(nullptr, FindAbout());
    EXPECT_EQ(std::vector<bool>{false}, g_closed) << "the report windows closed once";
    int code = 0;
    EXPECT_FALSE(testing::TakeQuitMessage(&code)) << "WM_QUIT " << code << " left";
  }
}

TEST_F(AboutWindowTest, AQuitPostedWhileItIsOpenEndsItAndStaysQueued) {
  const int quit = ClickLogo({[] {
    PostQuitMessage(7);
    return true;
  }});
  EXPECT_EQ(7, quit);
  EXPECT_EQ(nullptr, FindAbout());
  EXPECT_TRUE(IsWindowEnabled(g_main));
}

TEST_F(AboutWindowTest, TheLinkOpensTheWebSiteInTheBrowser) {
  ClickLogo({Click(&about_, POINT{110, 108}),
             [] { return !g_shell.empty(); },
             [this] { return PostMessageW(about_, WM_CLOSE, 0, 0) != FALSE; }});
  ASSERT_EQ(1u, g_shell.size());
  EXPECT_EQ(L"open", g_shell[0].verb);
  EXPECT_EQ(std::wstring(AboutWindow::HomePageAddress()), g_shell[0].file);
  EXPECT_EQ(0u, g_shell[0].file.rfind(L"http://", 0));
  EXPECT_EQ(SW_SHOWNORMAL, g_shell[0].show);
}

TEST_F(AboutWindowTest, WithoutACoreNothingIsDisabledOrClosed) {
  SetHostAccess(nullptr, nullptr);
  base::SetCloseReportWindowsFunction(nullptr);
  EXPECT_EQ(-1, ClickLogo({[this] { return PostMessageW(about_, WM_CLOSE, 0, 0) != FALSE; }}));
  EXPECT_FALSE(disabled_while_open_);
  EXPECT_TRUE(IsWindowEnabled(g_main));
}

// The window's picture: frame, band, images and texts; saved for a person to look at.
Capture ShowAndCapture(const char* screenshot) {
  Capture shot;
  std::unique_ptr<AboutWindow> window(new AboutWindow);
  ui::CreateParams params;
  window->Create(params);
  UpdateWindow(window->GetHandle());
  shot = Capture::OfWindow(window->GetHandle());
  ui::testing::SaveScreenshot(shot, screenshot);
  return shot;
}

TEST(AboutWindowPictureTest, BandImagesAndTextsInBothLanguages) {
  const LCID locale = GetThreadLocale();
  const Capture english = ShowAndCapture("about-en");
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT));
  const Capture german = ShowAndCapture("about-de");
  SetThreadLocale(locale);
  for (const Capture* shot : {&english, &german}) {
    ASSERT_EQ(300, shot->Width());
    ASSERT_EQ(230, shot->Height());
    EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), shot->At(0, 0));
    EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), shot->At(299, 229));
    EXPECT_EQ(RGB(255, 255, 255), shot->At(150, 20));
    // The band: light at the top, dark at the bottom.
    const COLORREF top = shot->At(40, 2);
    const COLORREF bottom = shot->At(40, 227);
    EXPECT_GT(GetRValue(top) + GetGValue(top) + GetBValue(top),
              GetRValue(bottom) + GetGValue(bottom) + GetBValue(bottom) + 200);
    // The logo and title images over the band, above y = 117.
    EXPECT_LT(shot->Count(top, RECT{17, 52, 65, 100}), 48 * 48 / 2);
    // Texts in the column right of the band.
    EXPECT_GT(shot->Count(0x676767, RECT{105, 59, 288, 100}), 0);
  }
  EXPECT_NE(english.Pixels(), german.Pixels()) << "the texts follow the thread's language";
}

TEST(AboutWindowTextTest, VersionAndCreditLines) {
  AboutWindow window;
  ui::CreateParams params;
  window.Create(params);
  const std::wstring version = window.GetVersionLine().GetString();
  EXPECT_EQ(0u, version.rfind(L"Version ", 0));
  EXPECT_GT(version.size(), 8u);
  const std::wstring developers = window.GetDeveloperLine().GetString();
  EXPECT_EQ(3, static_cast<int>(std::count(developers.begin(), developers.end(), L',')));
  EXPECT_NE(std::wstring::npos, developers.find(L": "));
  EXPECT_EQ(L"Design: Lena Marwick", std::wstring(window.GetDesignLine().GetString()));
}

// The credit line of every order the shuffle can give: the label, ": ", the names joined by
// ", ", as the window builds it from the line it shows now.
std::vector<std::wstring> EveryOrderOf(const std::wstring& line) {
  const size_t colon = line.find(L": ");
  std::vector<std::wstring> names;
  for (size_t start = colon + 2, end; start <= line.size(); start = end + 2) {
    end = line.find(L", ", start);
    if (end == std::wstring::npos) end = line.size();
    names.push_back(line.substr(start, end - start));
  }
  std::sort(names.begin(), names.end());
  std::vector<std::wstring> lines;
  do {
    std::wstring ordered = line.substr(0, colon + 2);
    for (size_t i = 0; i < names.size(); ++i) ordered += (i ? L", " : L"") + names[i];
    lines.push_back(ordered);
  } while (std::next_permutation(names.begin(), names.end()));
  return lines;
}

TEST(AboutWindowTextTest, EveryTextFitsItsPlaceInBothLanguages) {
  const struct {
    const char* what;
    LANGID language;
  } kCases[] = {{"English", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
                {"German", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)}};
  const LCID locale = GetThreadLocale();
  base::ScopedFont font(CreateUiFont(8, false, false));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    SetThreadLocale(MAKELCID(c.language, SORT_DEFAULT));
    AboutWindow window;
    ui::CreateParams params;
    window.Create(params);
    TEXTMETRICW metrics{};
    {
      base::ScopedWindowDC dc(window.GetHandle());
      base::ScopedSelectObject selected(dc.Get(), font.Get());
      GetTextMetricsW(dc.Get(), &metrics);
    }
    const int line = metrics.tmHeight;
    // The column right of the band; the lines above the link, one below the other.
    const int left = 105, right = AboutWindow::kWidth - 1 - 12;
    RECT link;
    GetWindowRect(window.GetLink().GetHandle(), &link);
    MapWindowPoints(nullptr, window.GetHandle(), reinterpret_cast<POINT*>(&link), 2);
    const UINT single = DT_SINGLELINE | DT_NOPREFIX;
    std::vector<ui::testing::DrawnText> drawn = {
        {"product name", window.GetProductName().GetString(), font.Get(),
         {left, 59, right, 59 + line}, single},
        {"version", window.GetVersionLine().GetString(), font.Get(),
         {left, 59 + line, right, 59 + 2 * line}, single},
        {"third line", window.GetThirdLine().GetString(), font.Get(),
         {left, 59 + 2 * line, right, link.top}, single},
    };
    // Below the link the credits, whatever the order of the names: the developers, a gap of
    // 5, then the design line, all above the OK button.
    const int okTop = AboutWindow::kHeight - 38;
    for (const std::wstring& developers : EveryOrderOf(window.GetDeveloperLine().GetString())) {
      drawn.push_back({"developers", developers, font.Get(),
                       {left, link.bottom + 5, right, okTop - 5 - line}, DT_WORDBREAK | DT_NOPREFIX});
    }
    drawn.push_back({"design", window.GetDesignLine().GetString(), font.Get(),
                     {left, 0, right, line}, single});
    for (const std::string& cut : ui::testing::CutTexts(drawn)) ADD_FAILURE() << "cut: " << cut;
    for (const std::string& overlap : ui::testing::OverlappingChildren(window.GetHandle()))
      ADD_FAILURE() << "overlapping: " << overlap;
  }
  SetThreadLocale(locale);
}

}  // namespace
}  // namespace windows

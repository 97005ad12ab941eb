/*
 * Checks which strings OpenInBrowser passes to the shell and which it turns away. A recording
 * function takes the place of the shell call, so no browser starts and the tests can read what
 * would have been opened. The fixture installs it before each test and puts the previous function
 * back afterwards.
 */
#include "mail/links/open_in_browser.h"

#include <gtest/gtest.h>

#include <string>

namespace mail {

namespace {

// The defaults for owner and show differ from the expected values, so a field that was never
// written cannot pass for a correct one.
struct ShellCall {
  int calls = 0;
  std::wstring verb;
  std::wstring file;
  HWND owner = reinterpret_cast<HWND>(1);
  int show = -1;
  BOOL answer = TRUE;
};
// The replaced function has no parameter for context, so it reaches the current record through
// this pointer.
ShellCall* g_call = nullptr;

BOOL WINAPI RecordingShell(SHELLEXECUTEINFOW* info) {
  ++g_call->calls;
  // Null strings are recorded as empty, since a std::wstring must not be assigned from null.
  g_call->verb = info->lpVerb ? info->lpVerb : L"";
  g_call->file = info->lpFile ? info->lpFile : L"";
  g_call->owner = info->hwnd;
  g_call->show = info->nShow;
  return g_call->answer;
}

class OpenInBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_call = &call_;
    previous_ = SetShellExecuteFunction(&RecordingShell);
  }
  void TearDown() override {
    SetShellExecuteFunction(previous_);
    g_call = nullptr;
  }

  ShellCall call_;
  ShellExecuteFunction previous_ = nullptr;
};

TEST_F(OpenInBrowserTest, WebAddressesGoToTheShell) {
  struct {
    const wchar_t* url;
    const wchar_t* opened;
  } cases[] = {
      {L"http://www.example.com/help.html", L"http://www.example.com/help.html"},
      {L"HTTPS://example.com/", L"HTTPS://example.com/"},
      {L"www.example.com/download", L"http://www.example.com/download"},
      {L"WWW.example.com", L"http://WWW.example.com"},
  };
  for (const auto& c : cases) {
    // Resets the record in place, so g_call still points to it.
    call_ = ShellCall();
    EXPECT_TRUE(OpenInBrowser(c.url)) << c.url;
    EXPECT_EQ(1, call_.calls);
    EXPECT_EQ(L"open", call_.verb);
    EXPECT_EQ(std::wstring(c.opened), call_.file);
    EXPECT_EQ(nullptr, call_.owner);
    EXPECT_EQ(SW_SHOWNORMAL, call_.show);
  }
  call_ = ShellCall();
  call_.answer = FALSE;
  // The shell was reached, but its failure becomes the result.
  EXPECT_FALSE(OpenInBrowser(L"http://www.example.com/"));
  EXPECT_EQ(1, call_.calls);
}

TEST_F(OpenInBrowserTest, AnythingElseIsRefused) {
  for (const wchar_t* url : {L"C:\\Windows\\System32\\calc.exe", L"file:///C:/evil.exe",
                             L"\\\\server\\share\\run.bat", L"javascript:alert(1)",
                             L"mailto:someone@example.com", L"ftp://example.com/", L"cmd.exe",
                             L" http://example.com/", L""}) {
    EXPECT_FALSE(OpenInBrowser(url)) << url;
  }
  EXPECT_FALSE(OpenInBrowser(nullptr));
  // Refusal comes before the shell is called, also for the web address behind a blank, which is
  // not trimmed.
  EXPECT_EQ(0, call_.calls);
}

}  // namespace

}  // namespace mail

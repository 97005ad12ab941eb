// The test host's own parts under Wine: the scenario's first pass, message boxes met through
// the hook, the browser recorder behind the prefix's protocol handlers, the host windows as
// the component's search meets them, and the JSON of topics and boxes.
#include <gtest/gtest.h>

#include "foundation/base/platform.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "foundation/base/window_finder.h"
#include "tests/support/test_host/box_hook.h"
#include "tests/support/test_host/browser_recorder.h"
#include "tests/support/test_host/component_driver.h"
#include "tests/support/test_host/host_run.h"
#include "tests/support/test_host/host_windows.h"
#include "tests/support/test_host/scenario.h"

namespace {

using test_host::ScenarioCommand;
using test_host::ScenarioError;

// GetTempPathW ends its result with a backslash, so the name is appended as it is, and an empty
// name gives the folder itself, ready to be joined with a file name.
std::wstring TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}

// A failed open ends only this function, because ASSERT returns from the function it stands in;
// the calling test goes on. Binary mode writes the "\r\n" in the texts unchanged, which the exact
// comparison of the mail body relies on.
void WriteFile(const std::wstring& path, const std::string& text) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  fwrite(text.data(), 1, text.size(), file);
  fclose(file);
}

// The result keeps its last backslash. With no backslash at all, npos + 1 wraps to 0 and the
// result is empty, so a name appended to it is relative.
std::wstring OwnFolder() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

TEST(ScenarioParse, EveryLineIsCheckedBeforeAnythingRuns) {
  const std::wstring folder = TempPath(L"");
  // The subject is folded over two lines; the parser must join them, which the check for "Hello
  // there" below confirms. The mail has to exist before parsing, since ParseScenario reads the
  // file that mail= names.
  WriteFile(folder + L"scenario-mail.eml",
            "From: Anna <anna@192.0.2.1>\r\nSubject: Hello\r\n there\r\nMessage-ID: <a@b>\r\n\r\n"
            "body\r\n");
  struct Case {
    const char* what;
    const char* text;
    int line;             // 0: parses
    const char* reason;   // part of the reason
  };
  const Case cases[] = {
      {"every command", "profile fresh language=de display-always=1\ncompanions without=Quorvane.dll\n"
       "windows\nload observer=off\nselect mail=scenario-mail.eml\ncheck mail=scenario-mail.eml key=-1 error=0\n"
       "status mail=scenario-mail.eml\nstop\nempty-folder\nstatistics\nsettings\nhelp\nstring id=1102\n"
       "folder-count 3\nanswer yes\nreport RunSummary.OnCloseRequested domain=192.0.2.1\nmodal press=ok\n"
       "post id=721 arg=1\nwait topic=baitward:setStopButton data=\"1\" ms=500\nwait open=\"https://x/a b\"\n"
       "pump ms=10\nrelease\n", 0, ""},
      {"comments and blank lines", "# a comment\n\n   \t\nwindows # trailing\r\n", 0, ""},
      {"unknown command", "windows\nfly\n", 2, "unknown command \"fly\""},
      {"unknown argument", "load observer=off colour=red\n", 1, "unknown argument \"colour\""},
      {"bad choice", "load observer=maybe\n", 1, "observer must be one of"},
      {"no number", "pump ms=soon\n", 1, "ms is no number"},
      {"required argument", "string\n", 1, "needs id="},
      {"missing mail file", "windows\n\ncheck mail=nowhere.eml\n", 3, "mail file cannot be read"},
      {"unclosed quote", "wait topic=\"x\n", 1, "unclosed quote"},
      {"argument twice", "pump ms=1 ms=2\n", 1, "given twice"},
      {"wait names what", "wait ms=5\n", 1, "either topic= or open="},
      {"bare word where none", "stop now\n", 1, "unexpected word"},
      {"answer outside the list", "answer maybe\n", 1, "must be one of"},
      {"folder count needs a number", "folder-count\n", 1, "needs an argument"},
  };
  for (const Case& c : cases) {
    // Fresh objects for each case, so a line or reason left by an earlier case cannot satisfy this
    // one.
    std::vector<ScenarioCommand> commands;
    ScenarioError error;
    const bool parsed = test_host::ParseScenario(c.text, folder, &commands, &error);
    if (c.line == 0) {
      EXPECT_TRUE(parsed) << c.what << ": line " << error.line << ": " << error.reason;
    } else {
      EXPECT_FALSE(parsed) << c.what;
      EXPECT_EQ(error.line, c.line) << c.what;
      EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.what << ": " << error.reason;
    }
  }
  std::vector<ScenarioCommand> commands;
  ScenarioError error;
  // Without the C++ escapes the second line reads data="a \"b\"". The backslashes keep the inner
  // quotes from closing the value, and they are gone from the parsed value a "b".
  ASSERT_TRUE(test_host::ParseScenario("check mail=scenario-mail.eml key=12\nwait topic=t data=\"a \\\"b\\\"\"\n",
                                       folder, &commands, &error));
  // Stops here on a wrong count, because the checks below index both commands.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].Number("key", 0), 12);
  EXPECT_EQ(commands[0].mail.sender, "Anna <anna@192.0.2.1>");
  EXPECT_EQ(commands[0].mail.subject, "Hello there");
  EXPECT_EQ(commands[0].mail.body, "body\r\n");
  EXPECT_EQ(commands[1].Value("data"), "a \"b\"");
}

TEST(JsonOutput, TopicsCarryNullAndIllFormedUtf16AsEscapes) {
  // A null pointer gives the JSON null and not an empty string, so a topic without data stays
  // distinct from one with empty data.
  EXPECT_EQ(test_host::TopicLine("baitward:extensionStartupComplete", nullptr, 0, true),
            "{\"topic\":\"baitward:extensionStartupComplete\",\"data\":null,\"ui\":true}");
  const wchar_t broken[] = {L'1', 0xD800, L'_', 0xDC01, 0};
  EXPECT_EQ(test_host::TopicLine("baitward:resourceloaded", broken, 4, false),
            "{\"topic\":\"baitward:resourceloaded\",\"data\":\"1\\ud800_\\udc01\",\"ui\":false}");
  const wchar_t german[] = L"Pr\u00fcfung \"x\"";
  // The u umlaut becomes the two UTF-8 bytes C3 BC. The literal is split before "fung" because "f"
  // is a hex digit and would be read as part of the \xbc escape.
  EXPECT_EQ(test_host::TopicLine("t", german, wcslen(german), true),
            "{\"topic\":\"t\",\"data\":\"Pr\xc3\xbc" "fung \\\"x\\\"\",\"ui\":true}");
}

// A message box of this thread is read and pressed through the hook, as a person would.
TEST(BoxHook, ReadsEachBoxAndPressesTheQueuedAnswer) {
  test_host::BoxHook hook;
  DWORD error = 0;
  ASSERT_TRUE(hook.Install(&error)) << error;
  // Answers are queued before the first box, because MessageBoxW does not return until a button is
  // pressed. They are used in queue order: "yes" gives IDYES, "no" IDNO and "ok" IDOK.
  hook.QueueAnswer("yes");
  hook.QueueAnswer("no");
  hook.QueueAnswer("ok");
  EXPECT_EQ(MessageBoxW(nullptr, L"Empty the folder?", L"Baitward", MB_YESNO | MB_ICONQUESTION),
            IDYES);
  EXPECT_EQ(MessageBoxW(nullptr, L"Delete?", L"Baitward", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, L"Line one\nLine two", L"Info", MB_OK), IDOK);
  ASSERT_EQ(hook.seen().size(), 3u);
  EXPECT_EQ(hook.seen()[0].title, L"Baitward");
  EXPECT_EQ(hook.seen()[0].text, L"Empty the folder?");
  // The buttons are listed in the order they stand in the box, and their labels are the system's
  // own, so this comparison needs an English user interface.
  EXPECT_EQ(hook.seen()[0].buttons, (std::vector<std::wstring>{L"Yes", L"No"}));
  EXPECT_EQ(hook.seen()[2].text, L"Line one\nLine two");
  EXPECT_EQ(hook.seen()[2].buttons, (std::vector<std::wstring>{L"OK"}));
  EXPECT_TRUE(hook.failures().empty());
  const std::string answer = "yes";
  EXPECT_EQ(test_host::BoxHook::BoxLine(hook.seen()[0], &answer),
            "{\"box\":{\"title\":\"Baitward\",\"text\":\"Empty the folder?\",\"buttons\":[\"Yes\","
            "\"No\"]},\"answer\":\"yes\"}");
}

TEST(BoxHook, UnexpectedOrUnfittingBoxesFailTheRunAndCloseHarmlessly) {
  test_host::BoxHook hook;
  DWORD error = 0;
  ASSERT_TRUE(hook.Install(&error)) << error;
  // Nothing is queued here, yet the hook has to close the box or this call would block the test. A
  // Yes/No box has no Cancel, so No is the answer that declines.
  EXPECT_EQ(MessageBoxW(nullptr, L"Move it?", L"Baitward", MB_YESNO), IDNO);
  hook.QueueAnswer("yes");
  // The queued "yes" fits no button of an OK box. The box is still closed with OK, and the
  // mismatch is recorded as the second failure.
  EXPECT_EQ(MessageBoxW(nullptr, L"Done.", L"Baitward", MB_OK), IDOK);
  ASSERT_EQ(hook.failures().size(), 2u);
  EXPECT_NE(hook.failures()[0].find("did not expect"), std::string::npos);
  EXPECT_NE(hook.failures()[0].find("Move it?"), std::string::npos);
  EXPECT_NE(hook.failures()[1].find("no button for \"yes\""), std::string::npos);
  // A null answer becomes the JSON null, which tells a box closed without a queued answer from an
  // answered one.
  EXPECT_EQ(test_host::BoxHook::BoxLine(hook.seen()[0], nullptr),
            "{\"box\":{\"title\":\"Baitward\",\"text\":\"Move it?\",\"buttons\":[\"Yes\",\"No\"]},"
            "\"answer\":null}");
}

// The shell opens addresses through the prefix's protocol handlers, which start the recorder.
TEST(BrowserRecorder, ShellOpenOfHttpAndHttpsReachesTheLog) {
  test_host::BrowserRecorder recorder(TempPath(L"baitward-recorder-test.log"),
                                      OwnFolder() + L"baitward-open-recorder.exe");
  DWORD error = 0;
  // Registration comes before the first ShellExecuteExW, since the shell looks up the protocol's
  // handler at the moment it opens an address.
  ASSERT_TRUE(recorder.Register(&error)) << error;
  // The second address carries "&" and "%20", so a handler that splits its command line or decodes
  // escapes would log something else.
  const wchar_t* const urls[] = {L"https://127.0.0.1/en/help.html",
                                 L"http://192.0.2.7/a?b=c&d=%20e"};
  for (const wchar_t* url : urls) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // Without this flag a failed open could show an error box that nobody closes, and the test
    // would hang.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = url;
    info.nShow = SW_SHOWNORMAL;
    EXPECT_TRUE(ShellExecuteExW(&info)) << GetLastError();
  }
  // A successful open only means the handler was started. It writes its log from another process,
  // so the log is drained again on each pass until both addresses are there or the time is up.
  EXPECT_TRUE(test_host::PumpUntil(
      [&] {
        recorder.Drain();
        return recorder.HasOpened("https://127.0.0.1/en/help.html") &&
               recorder.HasOpened("http://192.0.2.7/a?b=c&d=%20e");
      },
      test_host::kDefaultWaitMs));
}

// The component's own search (the main window's and command window's terms) passes every
// decoy and finds the real windows; the second process's search finds the same child.
TEST(HostWindows, TheSearchesSkipEveryDecoy) {
  test_host::HostWindows windows;
  DWORD error = 0;
  ASSERT_TRUE(windows.Create(&error)) << error;

  base::WindowFinder mains(test_host::kMainClass, L"*Thunderbird");
  mains.SetStyleMask(WS_VISIBLE);
  // Limits the search to this process, so the windows of a mail client running on the same machine
  // cannot match.
  mains.SetProcessId(GetCurrentProcessId());
  mains.SetFlags(base::WindowFinder::kNeedsChild);
  ASSERT_TRUE(mains.Find());
  EXPECT_EQ(mains.GetWindow(0), windows.main_window());

  base::WindowFinder children(windows.main_window(), test_host::kChildClass, nullptr);
  children.SetStyleMask(WS_VISIBLE);
  children.SetProcessId(GetCurrentProcessId());
  ASSERT_TRUE(children.Find());
  HWND found = nullptr;
  for (uint32_t i = 0; i < children.GetCount() && !found; ++i) {
    RECT client = {};
    GetClientRect(children.GetWindow(i), &client);
    // Several children may pass the class and style filters, so the width decides. A client
    // rectangle starts at 0, which makes right the width: 3001 to 3099 matches, and the first
    // match ends the loop.
    if (client.right > 3000 && client.right < 3100) found = children.GetWindow(i);
  }
  EXPECT_EQ(found, windows.command_window());
  RECT client = {};
  GetClientRect(windows.command_window(), &client);
  EXPECT_EQ(client.right, test_host::kCommandWindowWidth);
  EXPECT_EQ(test_host::FindCommandWindowOf(GetCurrentProcessId()), windows.command_window());
  // Guards the searches above: without the decoys they would pass with nothing to skip.
  EXPECT_EQ(windows.decoys().size(), 6u);
}

}  // namespace

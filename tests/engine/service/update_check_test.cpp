// The update check end to end: the cache database's two-day task, the version request to the
// web-service stand-in, the autoUpdate answer, the question box and the browser, with this
// program's own version 1.2.3.4 (test_version.rc) and the component's string tables.
#include "engine/service/update_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/service/product_version.h"
#include "foundation/base/resource_module.h"
#include "foundation/messages/message_box.h"
#include "mail/links/open_in_browser.h"
#include "storage/cache_database/cache_clock.h"
#include "tests/engine/service/standin_scope.h"
#include "tests/support/cache_files/cache_files.h"

namespace {

using engine::UpdateInfo;
using service_test::kService;
using service_test::ReplyScript;

// Two days in seconds: 2 * 24 * 3600.
constexpr int32_t kTwoDays = 172800;
const char kDatabaseFile[] = "ServiceUpdateCheckTest.db";

// The time the cache database sees, in seconds. It is not reset between tests and only moves
// forward, which does no harm because each test creates its database anew.
int32_t g_now = 1700000000;
int32_t TestNow() { return g_now; }

// Global, since the message box hook is a plain function without a context pointer. The press
// field is the input, the button the "user" chooses; the others record what was shown.
struct Box {
  int shown = 0;
  std::wstring text, title;
  UINT flags = 0;
  int press = IDYES;
} g_box;

// Stands in for the real box, so no test waits for a click. The texts are copied, which keeps them
// readable after the caller has released its buffers.
int RecordBox(HWND, const wchar_t* text, const wchar_t* title, UINT flags) {
  ++g_box.shown;
  g_box.text = text;
  g_box.title = title;
  g_box.flags = flags;
  return g_box.press;
}

std::vector<std::wstring> g_opened;

BOOL WINAPI RecordShell(SHELLEXECUTEINFOW* info) {
  // A null file name is recorded as a visible text, because a wstring can't be built from a null
  // pointer.
  g_opened.push_back(info->lpFile ? info->lpFile : L"<null>");
  return TRUE;
}

void DeleteDatabaseFile() { storage::testing::DeleteCacheFile(kDatabaseFile); }

// Puts version and address in without escaping, so both must be free of "&" and "<".
std::string Answer(const std::string& version, const std::string& url) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><autoUpdate><name>Baitward</name>"
         "<version>" + version + "</version><updateUrl>" + url + "</updateUrl>"
         "<packageSize>3145728</packageSize></autoUpdate>";
}

class UpdateCheckTest : public service_test::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // The clock is replaced before the database is opened, so that no time in it comes from the
    // real clock. Each setter returns the former hook, which TearDown needs.
    previous_clock_ = storage::SetCacheClockSource(&TestNow);
    previous_box_ = base::SetMessageBoxFunction(&RecordBox);
    previous_shell_ = mail::SetShellExecuteFunction(&RecordShell);
    previous_strings_ = base::GetStringModule();
    base::SetStringModule(&strings_);
    g_box = Box();
    g_opened.clear();
    DeleteDatabaseFile();
    ASSERT_EQ(database_.Open(kDatabaseFile), storage::kCacheDone);
    ASSERT_EQ(database_.CreateTables(), storage::kCacheDone);  // the task is due now
  }
  void TearDown() override {
    // Closes before deleting, since Windows normally refuses to delete a file that is still open.
    // The hooks then go back in the reverse order of SetUp.
    database_.close();
    DeleteDatabaseFile();
    base::SetStringModule(previous_strings_);
    mail::SetShellExecuteFunction(previous_shell_);
    base::SetMessageBoxFunction(previous_box_);
    storage::SetCacheClockSource(previous_clock_);
    StandInTest::TearDown();
  }

  // Uses a new record for each call, so nothing from an earlier answer can pass for a new one.
  // True means that an answer was read, not that an update exists: the same version returns true
  // as well.
  bool Check() {
    UpdateInfo record;
    UpdateInfo* info = &record;
    return engine::CheckForUpdate(&database_, &info);
  }
  size_t Requests() { return Log(kService).size(); }

  storage::CacheDatabase database_;
  base::ResourceModule strings_{GetModuleHandleW(nullptr), 1033};

 private:
  storage::CacheClockSource previous_clock_ = nullptr;
  base::MessageBoxFunction previous_box_ = nullptr;
  mail::ShellExecuteFunction previous_shell_ = nullptr;
  base::ResourceModule* previous_strings_ = nullptr;
};

// A version is packed into two 32-bit halves with 16 bits for each number: 1.2 becomes 0x00010002
// and 3.4 becomes 0x00030004. The returned texts are arrays the caller owns, hence the unique_ptr.
TEST_F(UpdateCheckTest, OwnVersionFromTheVersionResource) {
  uint32_t high = 0, low = 0;
  std::unique_ptr<char[]> text(engine::GetProductVersionText(&high, &low));
  ASSERT_TRUE(text);
  EXPECT_STREQ(text.get(), "1.2.3.4");
  EXPECT_EQ(high, 0x00010002u);
  EXPECT_EQ(low, 0x00030004u);
  std::unique_ptr<char[]> alone(engine::GetProductVersionString());
  ASSERT_TRUE(alone);
  EXPECT_STREQ(alone.get(), "1.2.3.4");

  wchar_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  ASSERT_TRUE(engine::GetFileVersion(path, &high, &low));
  EXPECT_EQ(high, 0x00050006u);
  EXPECT_EQ(low, 0x00070008u);
  EXPECT_FALSE(engine::GetProductVersion(L"C:\\no\\such\\file.dll", &high, &low));
  EXPECT_FALSE(engine::GetProductVersion(nullptr, &high, &low));
}

TEST_F(UpdateCheckTest, AsksOnlyForANewerVersion) {
  struct Case {
    const char* what;
    std::string version;
    std::string url;
    int press;
    bool asked;
    const wchar_t* opened;  // nullptr: nothing opened
  };
  const Case kCases[] = {
      {"a newer fourth number, Yes", "1.2.3.5", "https://www.example.com/setup.exe", IDYES,
       true, L"https://www.example.com/setup.exe"},
      {"a newer fourth number, No", "1.2.3.5", "https://www.example.com/setup.exe", IDNO, true,
       nullptr},
      {"the same version", "1.2.3.4", "https://www.example.com/setup.exe", IDYES, false,
       nullptr},
      {"an older version", "1.2.2.9", "https://www.example.com/setup.exe", IDYES, false,
       nullptr},
      {"two numbers, newer high part", "1.3", "https://www.example.com/setup.exe", IDYES, true,
       L"https://www.example.com/setup.exe"},
      {"characters after the fourth number", "1.2.3.9x", "http://www.example.com/a", IDYES,
       false, nullptr},
      {"an address that is not one", "2.0.0.0", "ftp://www.example.com/setup.exe", IDYES, true,
       nullptr},
      {"a www. address", "2.0.0.0", "www.example.com/setup.exe", IDYES, true,
       L"http://www.example.com/setup.exe"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Every row ends in a successful check, which moves the task two days on. Without this step
    // the next row would return false and send no request.
    g_now += kTwoDays;  // due again
    // The reset comes first because it sets the button back to IDYES and would overwrite the row's
    // choice.
    g_box = Box();
    g_box.press = c.press;
    g_opened.clear();
    loopback::ClearLog(kService);
    Script(kService, ReplyScript(Answer(c.version, c.url)));
    EXPECT_TRUE(Check());
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(g_box.shown, c.asked ? 1 : 0);
    if (c.asked) {
      // Widens byte by byte, which is correct here because the rows hold plain ASCII.
      const std::wstring url(c.url.begin(), c.url.end());
      const std::wstring version(c.version.begin(), c.version.end());
      EXPECT_EQ(g_box.text, L"A new update is available:\r\n" + version + L"\r\n" + url +
                                L"\r\n\r\nYour current version is:\r\n1.2.3.4\r\n\r\n"
                                L"Do you want to download the new update?\r\n");
      EXPECT_EQ(g_box.title, L"Baitward Update");
      // Masks out the two flags that matter, so the box may carry others without failing the test.
      EXPECT_EQ(g_box.flags & (MB_YESNO | MB_ICONINFORMATION), UINT(MB_YESNO | MB_ICONINFORMATION));
    }
    if (c.opened) {
      ASSERT_EQ(g_opened.size(), 1u);
      EXPECT_EQ(g_opened[0], c.opened);
    } else {
      EXPECT_TRUE(g_opened.empty());
    }
  }
}

TEST_F(UpdateCheckTest, TheRequestIsTheSignedVersionRequest) {
  Script(kService, ReplyScript(Answer("1.2.3.4", "https://www.example.com/")));
  EXPECT_TRUE(Check());
  const auto log = Log(kService);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Get("signature"), "A");
  EXPECT_EQ(log[0].Get("form:action"), "get.version");
  EXPECT_EQ(log[0].Get("form:version"), "1.2.3.4");
  // A result of 0 means that the body starts with this text. The comparison stops at "secret=",
  // whose value is not fixed here, and pins the dots to the lower-case escape %2e.
  EXPECT_EQ(log[0].Get("body").find("action=get%2eversion&version=1%2e2%2e3%2e4&secret="), 0u);
}

// Checks the limit to the second: after a check at time t, t + 172799 is too early and t + 172800
// is due. The request count confirms that a check before its time doesn't contact the service.
TEST_F(UpdateCheckTest, NoRequestUntilTheTaskIsDue) {
  Script(kService, ReplyScript(Answer("1.2.3.4", "https://www.example.com/")));
  ASSERT_TRUE(Check());
  EXPECT_FALSE(Check()) << "rescheduled two days on";
  g_now += kTwoDays - 1;
  EXPECT_FALSE(Check());
  EXPECT_EQ(Requests(), 1u);
  g_now += 1;
  EXPECT_TRUE(Check());
  EXPECT_EQ(Requests(), 2u);
}

TEST_F(UpdateCheckTest, OnlyAReadAnswerReschedules) {
  struct Case {
    const char* what;
    std::string script;
  };
  const Case kCases[] = {
      {"no XML in the answer", ReplyScript("OK:0\nno document")},
      {"malformed XML", ReplyScript("<?xml version=\"1.0\"?><autoUpdate><name>")},
      {"no autoUpdate", ReplyScript("<?xml version=\"1.0\"?><other/>")},
      {"status 500", ReplyScript(Answer("9.0.0.0", "https://www.example.com/"),
                                 "\"status\": 500")},
      {"a refusal", ReplyScript("ERROR:101 " + Answer("9.0.0.0", "https://www.example.com/"))},
      {"cut short", ReplyScript(Answer("9.0.0.0", "https://www.example.com/"), "\"cut\": 5")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    loopback::ClearLog(kService);
    Script(kService, c.script);
    // Two checks at the same time of the clock: the second sends a request only if the first left
    // the task due, hence the count of 2.
    EXPECT_FALSE(Check());
    EXPECT_FALSE(Check());
    EXPECT_EQ(Requests(), 2u) << "the task stays due";
    EXPECT_EQ(g_box.shown, 0);
  }
  // Text before the document is skipped.
  Script(kService, ReplyScript("OK:0\n" + Answer("1.2.3.4", "https://www.example.com/")));
  // Succeeds without moving the clock, as the failed checks above left the task due. The second
  // call then returns false because this answer rescheduled it.
  EXPECT_TRUE(Check());
  EXPECT_FALSE(Check());
}

TEST_F(UpdateCheckTest, AFallbackTitleCountsAsNo) {
  // No string module: every text falls back, the box still shows.
  base::SetStringModule(nullptr);
  Script(kService, ReplyScript(Answer("1.2.3.5", "https://www.example.com/setup.exe")));
  // The button is Yes, so the empty g_opened below can only come from the title: the browser stays
  // shut when the title is not the expected one.
  g_box.press = IDYES;
  EXPECT_TRUE(Check());
  EXPECT_EQ(g_box.shown, 1);
  EXPECT_NE(g_box.title, L"Baitward Update");
  // Without the string tables only the inserted values and line breaks remain, and the line with
  // the current version is gone.
  EXPECT_EQ(g_box.text, L"1.2.3.5\r\nhttps://www.example.com/setup.exe\r\n\r\n");
  EXPECT_TRUE(g_opened.empty());
}

// The task is due in the new database, so only the argument checks can keep the request count at
// 0. The last call passes a valid pointer to a null record pointer, which is refused like a null
// argument.
TEST_F(UpdateCheckTest, NeedsARecordAndADatabase) {
  UpdateInfo record;
  UpdateInfo* info = &record;
  UpdateInfo* none = nullptr;
  EXPECT_FALSE(engine::CheckForUpdate(nullptr, &info));
  EXPECT_FALSE(engine::CheckForUpdate(&database_, nullptr));
  EXPECT_FALSE(engine::CheckForUpdate(&database_, &none));
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace

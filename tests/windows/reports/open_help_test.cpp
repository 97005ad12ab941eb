/*
 * Checks that OpenHelp opens the help page that belongs to the language in the settings. A
 * recording function replaces the shell call, so no browser starts, and the recorded verb and
 * address are compared with the expected ones. The language and the shell function are global, so
 * the test saves both and puts them back.
 */
#include "windows/reports/open_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/settings.h"
#include "mail/links/open_in_browser.h"
#include "windows/reports/web_site_config.h"

namespace windows {
namespace {

// One "verb file" string per shell call, emptied before each case.
std::vector<std::wstring> g_opened;

BOOL WINAPI RecordShellExecute(SHELLEXECUTEINFOW* info) {
  g_opened.push_back(std::wstring(info->lpVerb ? info->lpVerb : L"") + L" " +
                     (info->lpFile ? info->lpFile : L""));
  // Reports success, which lets OpenHelp return true.
  return TRUE;
}

TEST(OpenHelpTest, OpensTheHelpPageOfTheLanguage) {
  const mail::ShellExecuteFunction previous = mail::SetShellExecuteFunction(RecordShellExecute);
  base::Settings& settings = base::GlobalSettings();
  const int language = settings.GetLanguage();
  struct Case {
    const char* what;
    int language;
    uint32_t topic;
    const char* page;
  } cases[] = {
      {"fallback row", 0, kHelpGeneral, "/en/help.html"},
      {"English", 1, kHelpStatusReport, "/en/help.html"},
      {"German", 2, kHelpStatistics, "/de/help.html"},
      {"German, another topic", 2, kHelpWhois, "/de/help.html"},
  };
  const std::string site = BAITWARD_WEB_SITE;
  for (const Case& c : cases) {
    g_opened.clear();
    settings.SetLanguage(c.language);
    EXPECT_TRUE(OpenHelp(c.topic)) << c.what;
    // Stops here when nothing was recorded, since g_opened[0] is read next.
    ASSERT_EQ(1u, g_opened.size()) << c.what;
    const std::string want = "open http://" + site + c.page;
    EXPECT_EQ(std::wstring(want.begin(), want.end()), g_opened[0]) << c.what;
  }
  settings.SetLanguage(language);
  mail::SetShellExecuteFunction(previous);
}

}  // namespace
}  // namespace windows

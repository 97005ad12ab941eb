/*
 * Chooses between two fixed page addresses by the language setting, read afresh on each call, and
 * returns the browser opener's result.
 */
#include "windows/reports/open_help.h"

#include "foundation/settings/settings.h"
#include "mail/links/open_in_browser.h"
#include "windows/reports/web_site_config.h"

namespace windows {

namespace {

constexpr int kGermanLanguage = 2;  // the settings' language index of German

// Adjacent literals are joined at compile time, so the site macro must be a wide string literal.
const wchar_t kGermanHelp[] = L"http://" BAITWARD_WEB_SITE_W L"/de/help.html";
const wchar_t kEnglishHelp[] = L"http://" BAITWARD_WEB_SITE_W L"/en/help.html";

}  // namespace

bool OpenHelp(uint32_t /*topic*/) {
  const bool german = base::GlobalSettings().GetLanguage() == kGermanLanguage;
  return mail::OpenInBrowser(german ? kGermanHelp : kEnglishHelp);
}

}  // namespace windows

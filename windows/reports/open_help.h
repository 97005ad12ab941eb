// The online help: the product web site's help page in the user's language, opened in the
// browser.
#pragma once

#include <cstdint>

namespace windows {

// Where the help is asked for; the page opened does not depend on it.
enum HelpTopic : uint32_t {
  kHelpGeneral = 0,  // the toolbar and the core's help command
  kHelpStatusReport = 1,
  kHelpStatistics = 2,
  kHelpEmailDetails = 3,
  kHelpSettings = 4,
  kHelpWhois = 5,
};

// "http://<web site>/de/help.html" when the language setting is German, else the English
// page. True when the shell accepted it.
bool OpenHelp(uint32_t topic);

}  // namespace windows

// What the report windows ask the plug-in core to do: move the last run's Phishing mails,
// open the help, show the e-mail details, delete or rate the mail of the status report, show
// the WHOIS data of a domain. The report manager calls these on the user-interface thread from
// the report library's events and does not look at the results. The slots are these six
// operations in this order; the core is never deleted through this interface.
#pragma once

#include <cstdint>

namespace host {

class ReportCommands {
 public:
  virtual bool RequestMassMove() = 0;
  virtual bool OpenHelp() = 0;
  virtual bool ShowEmailDetails() = 0;
  virtual bool RequestDelete() = 0;
  // 1 Phishing, 0 Not Phishing, any other value: ask for the rating the mail doesn't have.
  virtual bool RequestRating(int32_t rate) = 0;
  // domain: 8-bit text in the ANSI code page.
  virtual bool ShowWhois(const char* domain) = 0;

 protected:
  ~ReportCommands() = default;
};

}  // namespace host

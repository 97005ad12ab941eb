// The commands handed to the mail client's user-interface thread through its command window:
// WM_COMMAND with the id in the low word of wParam, the argument in the high word and lParam 0.
// The id and argument travel in a queued record as well (host_command_queue.h); the message
// only tells the window that records are waiting.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"

namespace host {

enum HostCommand : uint16_t {
  kHostShowReport = 648,       // argument: a mail id, compared with the report-mail id
  kHostStatus = 721,           // argument: a status 0-7 for the status button
  kHostRatePhishing = 735,     // rate the details mail as Phishing
  kHostRateNotPhishing = 736,  // rate it as Not Phishing
  kHostRateAsk = 737,          // ask which rating it gets
  kHostDeleteMail = 738,
  kHostMassMove = 739,      // move the last run's Phishing mails
  kHostRunFinished = 740,   // the worker's queue ran empty
};

// The highest status a 721 carries; a higher one is ignored.
constexpr uint16_t kHighestHostStatus = 7;

// Whether a WM_COMMAND's wParam and lParam have the form of a HostCommand.
bool IsHostCommand(WPARAM wParam, LPARAM lParam);

inline WPARAM MakeHostCommandParam(uint16_t id, uint16_t argument) {
  return static_cast<WPARAM>(MAKELONG(id, argument));
}

}  // namespace host

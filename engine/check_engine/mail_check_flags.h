// The bits recorded on a mail (MailItem::AddCheckFlags) when its check meets a problem, and
// the codes of a mail check's outcome. Plain values, any thread.
#pragma once

#include <cstdint>

namespace engine {

enum MailCheckFlags : uint32_t {
  kCheckFlagNone = 0,
  // The service's answer cannot be used; or, for a domain, the WHOIS query failed (no
  // session, a NULL answer, a throw) or its document could not be built.
  kCheckFlagUnusable = 1,
  kCheckFlagDomainCodeMinus2 = 2,  // a domain step ended with code -2 (not produced)
  kCheckFlagDomainCodeMinus1 = 4,  // a domain step ended with code -1 (not produced)
  kCheckFlagNotStored = 8,         // storing a domain's row failed
  kCheckFlagRefused = 64,          // the service answered "ERROR:101"; a domain code -3
};

// A domain step's failure code as its bit: -1 → 4, -2 → 2, -3 → 64, anything else → 1.
[[nodiscard]] uint32_t ResultCodeToStatusBit(int32_t code);

// What MailCheckWorker::ProcessJob answers; every value but kMailChecked is reported to the
// listener as a failed check.
enum MailCheckResult : int32_t {
  kMailChecked = 0,
  kMailCheckFailed = 1,   // no verdict: body, connection or answer failed
  kMailCheckStopped = 2,  // the worker was stopped before the check ended; nothing marked done
};

}  // namespace engine

// The stand-in WHOIS library's exports: the library's own CreateWhoisSession, and the controls
// through which tests script it and read its counters (whois_stand_in_control.h). No C++
// exception leaves a control.
#include <cstdint>
#include <new>

#include "engine/check_engine/whois_library.h"
#include "tests/support/whois_library/stand_in_objects.h"
#include "tests/support/whois_library/stand_in_state.h"

using whois_stand_in::StandInState;

#define STAND_IN_EXPORT extern "C" __declspec(dllexport)

STAND_IN_EXPORT engine::WhoisSession* BAITWARD_WHOIS_EXPORT_CALL CreateWhoisSession() {
  try {
    StandInState::Get().LoadScriptFileOnce();
    return new whois_stand_in::StandInSession();
  } catch (...) {
    return nullptr;
  }
}

// Replaces the script (see whois_script.h) and closes the gate of blocked queries; the number
// of lines skipped, -1 when the script could not be stored.
STAND_IN_EXPORT int32_t StandInSetScript(const char* text) {
  try {
    return StandInState::Get().SetScript(text);
  } catch (...) {
    return -1;
  }
}

// Queries per domain, ResetConnection calls, the last proxy and skipped lines back to none.
STAND_IN_EXPORT void StandInResetCounters() { StandInState::Get().ResetCounters(); }

STAND_IN_EXPORT void StandInReleaseBlocked() { StandInState::Get().ReleaseBlocked(); }

// Counted when the query arrives, before any delay or block.
STAND_IN_EXPORT int32_t StandInQueryCount(const char* domain) {
  try {
    return StandInState::Get().QueryCount(domain);
  } catch (...) {
    return -1;
  }
}

// Sessions, results and country-name objects not yet released.
STAND_IN_EXPORT int32_t StandInLiveObjects() { return StandInState::Get().LiveObjects(); }

STAND_IN_EXPORT int32_t StandInResetConnectionCount() { return StandInState::Get().ResetCalls(); }

// The number of SetProxy calls; the last host into host[size] and its port.
STAND_IN_EXPORT int32_t StandInLastProxy(char* host, int32_t size, int32_t* port) {
  return StandInState::Get().LastProxy(host, size, port);
}

// Script lines skipped since the counters were reset (controls and the script file).
STAND_IN_EXPORT int32_t StandInSkippedLines() { return StandInState::Get().SkippedLines(); }

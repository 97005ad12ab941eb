/*
 * Implements the session, result and country-name objects by playing back a script. A session asks
 * StandInState for the entry of a domain, then delays, blocks, throws or answers as that entry
 * says. State shared between objects lies in StandInState, where constructors and destructors also
 * keep the count of live objects, so an object the caller does not release stays visible there.
 */
#include "tests/support/whois_library/stand_in_objects.h"

#include <stdexcept>
#include <utility>

#include "foundation/base/platform.h"
#include "tests/support/whois_library/country_name_table.h"
#include "tests/support/whois_library/stand_in_state.h"

namespace whois_stand_in {

// The result shares ownership of its entry, which therefore lives at least as long as the result.
// owner_ is built from the member, since the parameter has been moved from by then, so entry_ must
// stay declared before owner_.
StandInResult::StandInResult(std::shared_ptr<const ScriptEntry> entry, std::string queried)
    : entry_(std::move(entry)), queried_(std::move(queried)), owner_(entry_.get()) {
  StandInState::Get().ObjectMade();
}

StandInResult::~StandInResult() { StandInState::Get().ObjectGone(); }

StandInCountryNames::StandInCountryNames(bool german) {
  for (size_t i = 0; i < kCountryNameRowCount; ++i) {
    const CountryNameRow& row = kCountryNameRows[i];
    names_[row.code] = german ? row.german : row.english;
  }
  // Counted last: if filling the map throws, no destructor runs, and an earlier count would never
  // be taken back.
  StandInState::Get().ObjectMade();
}

StandInCountryNames::~StandInCountryNames() { StandInState::Get().ObjectGone(); }

// Returns a reference into this object, valid only while it lives; an unknown code gives the
// member empty_, not a temporary.
const std::string& StandInCountryNames::GetName(const std::string& isoCode) const {
  auto found = names_.find(isoCode);
  return found != names_.end() ? found->second : empty_;
}

StandInSession::StandInSession() { StandInState::Get().ObjectMade(); }

StandInSession::~StandInSession() { StandInState::Get().ObjectGone(); }

void StandInSession::ResetConnection() { StandInState::Get().CountReset(); }

void StandInSession::SetProxy(const char* host, uint16_t port) {
  StandInState::Get().RecordProxy(host, port);
}

engine::WhoisResult* StandInSession::Query(const char* domain) {
  if (!domain) return nullptr;
  StandInState& state = StandInState::Get();
  std::shared_ptr<const ScriptEntry> entry = state.BeginQuery(domain);
  if (!entry) return nullptr;
  // The delay comes before the gate, so an entry with both sleeps first and then waits. Either one
  // also precedes a null answer or a throw.
  if (entry->delayMs > 0) Sleep(entry->delayMs);
  if (entry->block) state.WaitAtGate();
  switch (entry->action) {
    case ScriptAction::kNull: return nullptr;
    case ScriptAction::kThrow: throw std::runtime_error(entry->message);
    case ScriptAction::kAnswer: break;
  }
  return new StandInResult(std::move(entry), domain);
}

engine::CountryNames* StandInSession::CreateCountryNames(uint16_t languageId, int32_t, int32_t) {
  // Compares the primary language only, so regional variants match too: Austrian German, 0x0C07,
  // reduces to 0x07, LANG_GERMAN.
  switch (PRIMARYLANGID(languageId)) {
    case LANG_GERMAN: return new StandInCountryNames(true);
    case LANG_ENGLISH: return new StandInCountryNames(false);
    default: return nullptr;
  }
}

}  // namespace whois_stand_in

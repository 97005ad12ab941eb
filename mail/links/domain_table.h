// The second-level suffixes under which a registrable domain has three labels (co.uk) or,
// for the few three-label suffixes, four. The process-wide set is filled once by the check
// engine before any mail is analysed and cleared at its end; an unfilled set knows no suffix.
// It is written only while no mail is being analysed, so it has no lock.
#pragma once

#include <cstddef>
#include <string_view>

namespace mail {

constexpr size_t kSecondLevelDomainCount = 938;
extern const char* const kSecondLevelDomains[kSecondLevelDomainCount];

// Fills the set from kSecondLevelDomains; nothing when it is filled already.
void FillSecondLevelDomainSet();
// Fills the set from other entries (nothing when it is filled already).
void FillSecondLevelDomainSet(const char* const* entries, size_t count);
void ClearSecondLevelDomainSet();
bool IsSecondLevelDomainSetFilled();
size_t SecondLevelDomainSetSize();

// Exact, case-sensitive membership of a suffix such as L"co.uk".
bool IsSecondLevelDomain(std::wstring_view suffix);

}  // namespace mail

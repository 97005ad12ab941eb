// The bridge to the report library. For now only its static country-name look-up, with the
// WHOIS library's country-name object beside it at module level: the object's pointer (null
// until the report manager makes one) and the lock that guards it, made when the module
// loads. The report manager replaces the object when the language changes, through
// SetCountryNames, and readers on any thread use it under the same lock.
#pragma once

#include "engine/check_engine/whois_library.h"
#include "engine/domain_info/owned_text.h"

namespace windows {

class ReportManager {
 public:
  // The name of a country in the user's language: the code narrowed to the ANSI code page
  // goes to the country-name object, its 8-bit answer is widened the same way. Null for a
  // null code, without an object, or when the object knows no name.
  static engine::OwnedText CountryName(const wchar_t* code);
};

// Takes names over (null: none) and releases the object it replaces, under the country-name
// lock.
void SetCountryNames(engine::CountryNames* names);

}  // namespace windows

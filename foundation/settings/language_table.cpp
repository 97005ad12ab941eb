/*
 * Holds the language rows and maps a locale to one of them, trying an exact LANGID first.
 */
#include "foundation/settings/language_table.h"

#include "foundation/base/platform.h"

namespace base {

const LanguageEntry LanguageTable[kLanguageCount] = {
    {1033, 817},  // other languages: English texts
    {1033, 817},  // English
    {1031, 818},  // German
};

int LanguageFromLocale(uint32_t lcid) {
  const uint32_t langId = lcid & 0xFFFFu;
  for (int row = 1; row < kLanguageCount; ++row)
    if (LanguageTable[row].langId == langId) return row;
  // Swiss German, 2055, equals no row, but its low 10 bits are 7 like those of 1031, which gives
  // row 2.
  for (int row = 1; row < kLanguageCount; ++row)
    if ((LanguageTable[row].langId & 0x3FFu) == (langId & 0x3FFu)) return row;
  return 0;
}

int DefaultLanguage() { return LanguageFromLocale(GetUserDefaultLCID()); }

}  // namespace base

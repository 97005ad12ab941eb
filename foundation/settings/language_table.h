// The user-interface languages: a row of LanguageTable per settings language index. Row 0
// is the fallback for a user whose language is neither English nor German; it shows the
// English texts and is never written to the registry.
#pragma once

#include <cstdint>

namespace base {

struct LanguageEntry {
  uint16_t langId;  // LANGID of the string table and images
  uint32_t nameId;  // string id of the language's own name (language-neutral block)
};

constexpr int kLanguageCount = 3;
extern const LanguageEntry LanguageTable[kLanguageCount];

// The language index for a locale: the row (1, then 2) whose LANGID equals the locale's low
// 16 bits; else the row whose primary language (low 10 bits) matches; else 0.
int LanguageFromLocale(uint32_t lcid);

// LanguageFromLocale of the user's default locale.
int DefaultLanguage();

}  // namespace base

#include "foundation/settings/language_table.h"

#include <gtest/gtest.h>

#include <climits>

#include "foundation/base/platform.h"
#include "foundation/settings/settings.h"

TEST(LanguageTest, LocalesMapByLanguageThenPrimaryLanguage) {
  const struct {
    uint32_t lcid;
    int index;
  } cases[] = {
      {1033, 1},        // English (United States)
      {2057, 1},        // English (United Kingdom), by its primary language
      {1031, 2},        // German
      {3079, 2},        // German (Austria)
      {2055, 2},        // German (Switzerland)
      {0x10407, 2},     // German with the phone-book sort order
      {1036, 0},        // French: English texts, but no language of its own
      {1041, 0},        // Japanese
      {0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lcid);
    EXPECT_EQ(c.index, base::LanguageFromLocale(c.lcid));
  }
  EXPECT_EQ(base::LanguageFromLocale(GetUserDefaultLCID()), base::DefaultLanguage());
}

TEST(LanguageTest, TableRowsAndTheirBounds) {
  base::Settings settings;
  EXPECT_EQ(base::DefaultLanguage(), settings.GetLanguage());
  const struct {
    int index;
    uint16_t langId;
    uint32_t nameId;
  } rows[] = {{0, 1033, 817}, {1, 1033, 817}, {2, 1031, 818}};
  for (const auto& r : rows) {
    const base::LanguageEntry* entry = settings.GetLanguageTableEntry(r.index);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(r.langId, entry->langId);
    EXPECT_EQ(r.nameId, entry->nameId);
  }
  for (int outside : {-1, 3, 1000, INT_MIN})
    EXPECT_EQ(nullptr, settings.GetLanguageTableEntry(outside));
}

namespace {

uint16_t g_hookLangId;
int g_hookCalls;
int g_languageSeenByOtherThread;

void RecordLanguageChange(uint16_t langId) {
  g_hookLangId = langId;
  ++g_hookCalls;
}

}  // namespace

TEST(LanguageTest, SetLanguageCallsTheHookOnlyForANewIndex) {
  base::Settings settings;
  settings.SetLanguage(1);
  base::SetLanguageChangeHook(RecordLanguageChange);
  g_hookCalls = 0;

  settings.SetLanguage(2);
  EXPECT_EQ(1, g_hookCalls);
  EXPECT_EQ(1031, g_hookLangId);
  EXPECT_EQ(1031, settings.GetLanguageEntry()->langId);

  settings.SetLanguage(2);  // the current index: no call
  for (int outside : {-1, 3, 99}) settings.SetLanguage(outside);  // ignored
  EXPECT_EQ(1, g_hookCalls);
  EXPECT_EQ(2, settings.GetLanguage());

  settings.SetLanguage(0);
  EXPECT_EQ(2, g_hookCalls);
  EXPECT_EQ(1033, g_hookLangId);

  base::SetLanguageChangeHook(nullptr);
  settings.SetLanguage(1);
  EXPECT_EQ(2, g_hookCalls);
}

namespace {

base::Settings* g_hookSettings;
bool g_otherThreadWaited;

DWORD WINAPI ReadLanguage(void*) {
  g_languageSeenByOtherThread = g_hookSettings->GetLanguage();
  return 0;
}

// Reads the settings from another thread, as the worker does while the core switches the
// language: this must not wait for the settings lock.
void ReadFromAnotherThread(uint16_t) {
  HANDLE thread = CreateThread(nullptr, 0, ReadLanguage, nullptr, 0, nullptr);
  g_otherThreadWaited = WaitForSingleObject(thread, 5000) != WAIT_OBJECT_0;
  CloseHandle(thread);
}

}  // namespace

TEST(LanguageTest, TheHookRunsOutsideTheSettingsLock) {
  base::Settings settings;
  settings.SetLanguage(1);
  g_hookSettings = &settings;
  g_languageSeenByOtherThread = -1;
  base::SetLanguageChangeHook(ReadFromAnotherThread);
  settings.SetLanguage(2);
  base::SetLanguageChangeHook(nullptr);
  EXPECT_FALSE(g_otherThreadWaited);
  EXPECT_EQ(2, g_languageSeenByOtherThread);
}

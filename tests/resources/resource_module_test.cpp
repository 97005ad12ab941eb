// Reading string-table entries and resource data through ResourceModule and LoadResString,
// on the tables linked into this program and on a few damaged blocks of its own.
#include "foundation/base/resource_module.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/base/exception.h"
#include "foundation/base/win32_error.h"
#include "resources/string_ids.h"

using base::ResourceModule;

namespace {

constexpr LANGID kEnglish = 1033;
constexpr LANGID kGerman = 1031;

// Ids in the damaged blocks of damaged_strings.rc (English only).
constexpr uint32_t kDamagedEmpty = 63984;      // entry 0 of block 4000: empty
constexpr uint32_t kDamagedTooLong = 63985;    // entry 1 of block 4000: claims 5 units, has 2
constexpr uint32_t kTruncatedEmpty = 64000;    // entry 0 of block 4001: empty
constexpr uint32_t kTruncatedMissing = 64001;  // entry 1 of block 4001: no count left

HMODULE Self() { return GetModuleHandleW(nullptr); }

// Installs a string module for one test and takes it away again.
class StringModuleScope {
 public:
  explicit StringModuleScope(ResourceModule* module) : previous_(base::GetStringModule()) {
    base::SetStringModule(module);
  }
  ~StringModuleScope() { base::SetStringModule(previous_); }

 private:
  ResourceModule* previous_;
};

struct Loaded {
  bool ok = false;
  wchar_t* text = reinterpret_cast<wchar_t*>(1);  // must be overwritten
  ~Loaded() {
    if (ok) delete[] text;
  }
};

void LoadInto(uint32_t id, Loaded* loaded) { loaded->ok = base::LoadResString(id, &loaded->text); }

TEST(ResourceModuleTest, TextsInBothLanguages) {
  const ResourceModule english(Self(), kEnglish);
  const ResourceModule german(Self(), kGerman);
  EXPECT_EQ(L"Warning!", std::wstring(english.GetString(IDS_KIND_WARNING).GetString()));
  EXPECT_EQ(L"Achtung!", std::wstring(german.GetString(IDS_KIND_WARNING).GetString()));
  // Non-ASCII text and line breaks come through as written.
  EXPECT_EQ(L"Bitte schließen Sie erst den Testbericht\r\nund versuchen Sie es dann erneut.",
            std::wstring(german.GetString(IDS_CLOSE_TEST_REPORT_FIRST).GetString()));
  EXPECT_EQ(L"Do you want to rate this email as Phishing?\r\nThe email will then be moved to the "
            L"Phishing folder!",
            std::wstring(english.GetStringDirect(IDS_ASK_RATE_PHISHING).GetString()));
  EXPECT_EQ(english.GetString(IDS_ASK_RATE_PHISHING).GetLength(),
            english.GetStringDirect(IDS_ASK_RATE_PHISHING).GetLength());
}

TEST(ResourceModuleTest, FindStringGivesCountAndUnterminatedUnits) {
  const ResourceModule english(Self(), kEnglish);
  const wchar_t* text = reinterpret_cast<const wchar_t*>(1);
  ASSERT_EQ(5u, english.FindString(IDS_KIND_ERROR, &text));
  EXPECT_EQ(L"Error", std::wstring(text, 5));
  // The count of the next entry ("Warning!") follows at once: the entry is not terminated.
  EXPECT_EQ(8, text[5]);
}

TEST(ResourceModuleTest, LoadStringSizeRules) {
  const ResourceModule english(Self(), kEnglish);  // "Warning!", 8 units
  struct Case {
    uint32_t size;
    const wchar_t* expected;  // nullptr: buffer untouched
  };
  const Case cases[] = {
      {0, nullptr}, {1, L""}, {2, L"W"}, {5, L"Warn"}, {8, L"Warning"}, {9, L"Warning!"},
      {40, L"Warning!"},
  };
  for (const Case& c : cases) {
    wchar_t buffer[40];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(8, english.LoadString(IDS_KIND_WARNING, buffer, c.size)) << "size " << c.size;
    if (c.expected)
      EXPECT_EQ(std::wstring(c.expected), buffer) << "size " << c.size;
    else
      EXPECT_EQ(L'#', buffer[0]) << "size " << c.size;
    EXPECT_EQ(L'#', buffer[c.size < 9 ? (c.size > 0 ? c.size : 1) : 9]) << "wrote past the copy";
  }
  EXPECT_EQ(8, english.LoadString(IDS_KIND_WARNING, nullptr, 0));
  EXPECT_EQ(8, english.LoadString(IDS_KIND_WARNING, nullptr, 100));
}

TEST(ResourceModuleTest, NarrowConversions) {
  const ResourceModule german(Self(), kGerman);  // "Grund", then "Fehlercode"
  const ResourceModule english(Self(), kEnglish);
  char buffer[64];
  EXPECT_EQ(5u, german.LoadStringA(IDS_REASON, buffer, sizeof buffer, 1252));
  EXPECT_STREQ("Grund", buffer);
  // "Die E-Mail konnte für diesen Vorgang nicht geöffnet werden!" has two characters that need
  // two bytes each in UTF-8.
  const uint32_t units = german.GetString(IDS_MAIL_NOT_OPENED).GetLength();
  EXPECT_EQ(units, german.LoadStringA(IDS_MAIL_NOT_OPENED, nullptr, 0, 1252));
  EXPECT_EQ(units + 2, german.LoadStringA(IDS_MAIL_NOT_OPENED, nullptr, 0, CP_UTF8));
  EXPECT_EQ('\xFC', german.GetStringA(IDS_MAIL_NOT_OPENED, 1252).GetString()[19]);
  EXPECT_EQ(static_cast<int>(units + 2),
            german.GetStringA(IDS_MAIL_NOT_OPENED, CP_UTF8).GetLength());
  // A short buffer gets what fits, terminated, and the full count is still returned.
  std::fill(std::begin(buffer), std::end(buffer), '#');
  EXPECT_EQ(8u, english.LoadStringA(IDS_KIND_WARNING, buffer, 4, 1252));
  EXPECT_STREQ("War", buffer);
  EXPECT_EQ('#', buffer[4]);
  std::fill(std::begin(buffer), std::end(buffer), '#');
  EXPECT_EQ(8u, english.LoadStringA(IDS_KIND_WARNING, buffer, 1, 1252));
  EXPECT_EQ('\0', buffer[0]);
  EXPECT_EQ('#', buffer[1]);
  // An empty entry converts to nothing.
  EXPECT_EQ(0u, english.LoadStringA(IDS_EMPTY_NO_MAIL_SELECTED, buffer, sizeof buffer, 1252));
  EXPECT_EQ('\0', buffer[0]);
  EXPECT_EQ(0, english.GetStringA(IDS_EMPTY_NO_MAIL_SELECTED, 1252).GetLength());
}

// The component's lowest block holds ids 96 to 111: below it there is no block in any language.
TEST(ResourceModuleTest, IdsBelow96HaveNoBlock) {
  for (LANGID language : {kEnglish, kGerman, LANGID(0)}) {
    const ResourceModule module(Self(), language);
    for (uint32_t id : {0u, 1u, 15u, 16u, 95u}) {
      const wchar_t* text = reinterpret_cast<const wchar_t*>(1);
      EXPECT_THROW(module.FindString(id, &text), base::win32::Error) << id;
      EXPECT_EQ(nullptr, text);
      EXPECT_THROW(module.GetString(id), base::win32::Error) << id;
    }
  }
  try {
    ResourceModule(Self(), kEnglish).LoadString(95, nullptr, 0);
    FAIL() << "no exception";
  } catch (const base::win32::Error& e) {
    EXPECT_NE(0u, e.GetCode());
  }
}

TEST(ResourceModuleTest, DamagedBlocksThrowDataErrors) {
  const ResourceModule english(Self(), kEnglish);
  const wchar_t* text = nullptr;
  EXPECT_EQ(0u, english.FindString(kDamagedEmpty, &text));
  EXPECT_EQ(0u, english.FindString(kTruncatedEmpty, &text));
  for (uint32_t id : {kDamagedTooLong, kTruncatedMissing}) {
    try {
      english.FindString(id, &text);
      ADD_FAILURE() << id << ": no exception";
    } catch (const base::win32::Error&) {
      ADD_FAILURE() << id << ": a damaged block is no missing resource";
    } catch (const base::core::Exception&) {
    }
  }
}

TEST(ResourceModuleTest, FindResourceData) {
  const ResourceModule english(Self(), kEnglish);
  const void* data = nullptr;
  uint32_t size = 0;
  english.FindResourceData(MAKEINTRESOURCEW(1), RT_VERSION, &data, &size);
  EXPECT_NE(nullptr, data);
  EXPECT_GT(size, sizeof(VS_FIXEDFILEINFO));

  data = &size;
  size = 7;
  EXPECT_THROW(english.FindResourceData(L"NO_SUCH_IMAGE", L"IMAGE", &data, &size),
               base::win32::Error);
  EXPECT_EQ(nullptr, data);
  EXPECT_EQ(0u, size);
  const ResourceModule german(Self(), kGerman);
  german.FindResourceData(MAKEINTRESOURCEW(IDS_KIND_WARNING / 16 + 1), RT_STRING, &data, &size);
  EXPECT_NE(nullptr, data);
}

TEST(LoadResStringTest, WithoutStringModuleNothingLoads) {
  StringModuleScope scope(nullptr);
  Loaded loaded;
  LoadInto(IDS_KIND_WARNING, &loaded);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(nullptr, loaded.text);
}

TEST(LoadResStringTest, FailuresGiveFalseAndNull) {
  ResourceModule english(Self(), kEnglish);
  StringModuleScope scope(&english);
  for (uint32_t id : {0u, 95u, kDamagedTooLong, kTruncatedMissing}) {
    Loaded loaded;
    LoadInto(id, &loaded);
    EXPECT_FALSE(loaded.ok) << id;
    EXPECT_EQ(nullptr, loaded.text) << id;
  }
}

TEST(LoadResStringTest, EmptyEntriesOfExistingBlocks) {
  ResourceModule module(Self(), kEnglish);
  StringModuleScope scope(&module);
  struct Case {
    LANGID language;
    uint32_t id;
  };
  // 96 is an unused entry of the lowest block; 1152 and 1153 are empty in both languages, 1233
  // in English.
  const Case cases[] = {
      {kEnglish, 96},
      {kEnglish, IDS_EMPTY_NO_MAIL_SELECTED},
      {kEnglish, IDS_EMPTY_SEVERAL_MAILS},
      {kEnglish, IDS_STATUS_REPORT_NOT_BUILT},
      {kGerman, IDS_EMPTY_NO_MAIL_SELECTED},
      {kGerman, IDS_EMPTY_SEVERAL_MAILS},
      {kEnglish, kDamagedEmpty},
  };
  for (const Case& c : cases) {
    module = ResourceModule(Self(), c.language);
    Loaded loaded;
    LoadInto(c.id, &loaded);
    ASSERT_TRUE(loaded.ok) << c.id;
    ASSERT_NE(nullptr, loaded.text);
    EXPECT_EQ(L'\0', loaded.text[0]) << c.id;
  }
  module = ResourceModule(Self(), kGerman);
  Loaded german;
  LoadInto(IDS_STATUS_REPORT_NOT_BUILT, &german);
  ASSERT_TRUE(german.ok);
  EXPECT_EQ(L"Bei der Erstellung des Statusberichts ist ein Fehler aufgetreten.",
            std::wstring(german.text));
}

// The language switch rewrites the module record in place; the loader follows without being
// told.
TEST(LoadResStringTest, LanguageSwitchInPlace) {
  ResourceModule module(Self(), kEnglish);
  StringModuleScope scope(&module);
  Loaded before;
  LoadInto(IDS_KIND_ERROR, &before);
  ASSERT_TRUE(before.ok);
  EXPECT_EQ(L"Error", std::wstring(before.text));

  module = ResourceModule(Self(), kGerman);
  Loaded after;
  LoadInto(IDS_KIND_ERROR, &after);
  ASSERT_TRUE(after.ok);
  EXPECT_EQ(L"Fehler", std::wstring(after.text));
}

}  // namespace

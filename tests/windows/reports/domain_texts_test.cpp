/*
 * Checks the wording that PopularityText and DomainAgeText give for a number or a creation time,
 * in English and in German. A table row runs twice: the test switches the language, asks for the
 * text and compares it with the wide literal. The language is shared state, so both tests set
 * English again once their loops have ended in German.
 */
#include "windows/reports/domain_texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "tests/windows/reports/report_test_support.h"

namespace windows {
namespace {

using report_test::kEnglish;
using report_test::kGerman;
using report_test::UseLanguage;

// Noon on the 15th of a month in local time: no time zone moves it into another month.
time_t LocalMidMonth(int year, int month) {
  // The fields count from different bases: April 2023 is stored as tm_year 123 and tm_mon 3.
  struct tm local = {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = 15;
  local.tm_hour = 12;
  // A negative value lets mktime find out whether daylight saving time applies on that day.
  local.tm_isdst = -1;
  return mktime(&local);
}

TEST(DomainTextsTest, PopularityBandsInBothLanguages) {
  struct Case {
    const char* what;
    int32_t value;
    const wchar_t* english;
    const wchar_t* german;
  } cases[] = {
      {"lowest", INT_MIN, L"unable to determine", L"nicht feststellbar"},
      {"unknown", -1, L"unable to determine", L"nicht feststellbar"},
      {"none", 0, L"very low", L"sehr niedrig"},
      {"29", 29, L"very low", L"sehr niedrig"},
      {"30", 30, L"low", L"niedrig"},
      {"999", 999, L"low", L"niedrig"},
      {"1000", 1000, L"average", L"mittel"},
      {"99999", 99999, L"average", L"mittel"},
      {"100000", 100000, L"high", L"hoch"},
      {"highest", INT_MAX, L"high", L"hoch"},
  };
  for (const Case& c : cases) {
    UseLanguage(kEnglish);
    EXPECT_STREQ(c.english, PopularityText(c.value).get()) << c.what;
    UseLanguage(kGerman);
    EXPECT_STREQ(c.german, PopularityText(c.value).get()) << c.what;
  }
  // Without a string module the result holds a null pointer, not an empty text.
  base::SetStringModule(nullptr);
  EXPECT_EQ(nullptr, PopularityText(5).get()) << "no string module";
  UseLanguage(kEnglish);
}

TEST(DomainTextsTest, AgeInMonthsOrYearsInBothLanguages) {
  // A fixed day makes the table independent of the clock. Days of the month don't count: from 15
  // March 2023 to 10 March 2024 is already 12 months, so 1 year. Years round down (25 months give
  // 2), and a future month gives 0.
  const engine::SimpleDate today(2024, 3, 10);
  struct Case {
    const char* what;
    time_t created;
    const wchar_t* english;
    const wchar_t* german;
  } cases[] = {
      {"11 months", LocalMidMonth(2023, 4), L"11 month(s) (since 2023)",
       L"11 Monat(e) (seit 2023)"},
      {"12 months", LocalMidMonth(2023, 3), L"1 year(s) (since 2023)", L"1 Jahr(e) (seit 2023)"},
      {"25 months", LocalMidMonth(2022, 2), L"2 year(s) (since 2022)", L"2 Jahr(e) (seit 2022)"},
      {"this month", LocalMidMonth(2024, 3), L"0 month(s) (since 2024)",
       L"0 Monat(e) (seit 2024)"},
      {"in the future", LocalMidMonth(2025, 6), L"0 month(s) (since 2025)",
       L"0 Monat(e) (seit 2025)"},
      {"no creation time", 0, L"unable to determine, probably new",
       L"nicht feststellbar, vermutlich neu"},
      {"negative", -86400, L"unable to determine", L"nicht feststellbar"},
  };
  for (const Case& c : cases) {
    UseLanguage(kEnglish);
    EXPECT_STREQ(c.english, DomainAgeText(c.created, today).get()) << c.what;
    UseLanguage(kGerman);
    EXPECT_STREQ(c.german, DomainAgeText(c.created, today).get()) << c.what;
  }
  UseLanguage(kEnglish);
  // With the clock: two years and a month ago.
  SYSTEMTIME now;
  GetLocalTime(&now);
  int year = now.wYear - 2;
  int month = now.wMonth - 1;
  // In January the month before is December of one year earlier: January 2026 gives year 2024 and
  // month 0, which becomes December 2023.
  if (month == 0) {
    month = 12;
    --year;
  }
  const std::wstring want = L"2 year(s) (since " + std::to_wstring(year) + L")";
  EXPECT_STREQ(want.c_str(), DomainAgeText(LocalMidMonth(year, month)).get());
}

}  // namespace
}  // namespace windows

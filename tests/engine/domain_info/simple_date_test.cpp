/*
 * Pins the count of months between two dates, first against a fixed date and then against the
 * clock. The day of the month plays no part.
 */
#include "engine/domain_info/simple_date.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SimpleDateTest, CountsWholeMonthsUpToNow) {
  // The count is 12 times the difference in years plus the difference in months: January 1970
  // gives 54 * 12 + 2 = 650.
  const SimpleDate now(2024, 3, 15);
  struct Case {
    const char* what;
    SimpleDate date;
    uint32_t months;
  } cases[] = {
      {"same month", {2024, 3, 31}, 0},
      {"earlier this year", {2024, 1, 1}, 2},
      {"11 months, across the year", {2023, 4, 1}, 11},
      {"12 months", {2023, 3, 31}, 12},
      {"25 months", {2022, 2, 1}, 25},
      {"December to March", {2023, 12, 1}, 3},
      {"a later month this year counts 0, not a wrapped number", {2024, 5, 1}, 0},
      {"a later year counts 0", {2025, 1, 1}, 0},
      {"year 0", {0, 1, 1}, 0},
      {"long ago", {1970, 1, 1}, 650},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.months, SimpleDate::MonthsBetween(c.date, now)) << c.what;
  }
  EXPECT_EQ(0u, SimpleDate(0, 1, 1).MonthsUntilNow()) << "year 0 with the clock";
  const SimpleDate today = SimpleDate::Today();
  // Day 1 exists in each month, so this date is valid even when today is 29 February.
  EXPECT_EQ(12u, SimpleDate(today.GetYear() - 1, today.GetMonth(), 1).MonthsUntilNow())
      << "a year ago with the clock";
}

}  // namespace
}  // namespace engine

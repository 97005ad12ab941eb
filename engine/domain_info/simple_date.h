// A calendar date without time, with which the display record counts a domain's age in
// whole months.
#pragma once

#include <cstdint>

namespace engine {

class SimpleDate {
 public:
  SimpleDate(uint16_t year, uint16_t month, uint16_t day)
      : year_(year), month_(month), day_(day) {}

  uint16_t GetYear() const { return year_; }
  uint16_t GetMonth() const { return month_; }  // 1-12
  uint16_t GetDay() const { return day_; }

  // Whole months from this date's month to the current month (UTC); see MonthsBetween.
  uint32_t MonthsUntilNow() const;

  // (now's year - year) * 12 + (now's month - month); the day takes no part. 0 for year 0
  // and for a date after now (a creation date in the future is no age at all).
  static uint32_t MonthsBetween(const SimpleDate& date, const SimpleDate& now);

  // Today in UTC.
  static SimpleDate Today();

 private:
  uint16_t year_;
  uint16_t month_;
  uint16_t day_;
};

}  // namespace engine

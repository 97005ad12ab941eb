/*
 * Counts calendar months between two dates, with today taken from the UTC system clock.
 */
#include "engine/domain_info/simple_date.h"

#include "foundation/base/platform.h"

namespace engine {

uint32_t SimpleDate::MonthsBetween(const SimpleDate& date, const SimpleDate& now) {
  if (date.year_ == 0) return 0;
  // From November 2023 to February 2024: 1 * 12 + (2 - 11) = 3. Signed arithmetic lets a future
  // date come out negative instead of wrapping.
  const int64_t months = (static_cast<int64_t>(now.year_) - date.year_) * 12 +
                         (static_cast<int64_t>(now.month_) - date.month_);
  return months > 0 ? static_cast<uint32_t>(months) : 0;
}

SimpleDate SimpleDate::Today() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return SimpleDate(now.wYear, now.wMonth, now.wDay);
}

uint32_t SimpleDate::MonthsUntilNow() const { return MonthsBetween(*this, Today()); }

}  // namespace engine

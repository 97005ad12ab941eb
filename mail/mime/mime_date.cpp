/*
 * Prints a mail date from given local date and time values or from the current time. Both entry
 * points work out the local offset from UTC for the moment concerned and pass it on to Format,
 * which adds the weekday.
 */
#include "mail/mime/mime_date.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace mail {

namespace {

const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool LocalTime(std::time_t t, std::tm& out) {
#if defined(_WIN32)
  return localtime_s(&out, &t) == 0;
#else
  return localtime_r(&t, &out) != nullptr;
#endif
}

bool UtcTime(std::time_t t, std::tm& out) {
#if defined(_WIN32)
  return gmtime_s(&out, &t) == 0;
#else
  return gmtime_r(&t, &out) != nullptr;
#endif
}

// Minutes east of UTC at time t, daylight saving included.
int UtcOffsetMinutes(std::time_t t) {
  std::tm local{};
  std::tm utc{};
  if (!LocalTime(t, local) || !UtcTime(t, utc)) return 0;
  int days = local.tm_yday - utc.tm_yday;
  // tm_yday jumps at New Year, so there the year decides: local 1 Jan 00:30 against UTC 31 Dec
  // 23:30 gives 1440 - 1380 + 0 = 60.
  if (local.tm_year != utc.tm_year) days = local.tm_year > utc.tm_year ? 1 : -1;
  return days * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
}

// 0 for Sunday, for any date of the Gregorian calendar.
int DayOfWeek(int year, int month, int day) {
  static const int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so a leap day shifts dates from March on. For
  // 5 Mar 2024: 2024 + 506 - 20 + 5 + 2 + 5 = 2522, and 2522 % 7 = 2, Tuesday.
  if (month < 3) --year;
  const int w = (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month - 1] + day) % 7;
  return w < 0 ? w + 7 : w;
}

std::string Format(int year, int month, int day, int hour, int minute, int second, int offset) {
  if (month < 1 || month > 12) month = 1;
  const char sign = offset < 0 ? '-' : '+';
  // The sign is taken first and printed by itself, so -330 becomes "-0530" instead of two negative
  // numbers.
  offset = std::abs(offset);
  char text[64];
  std::snprintf(text, sizeof(text), "%s, %d %s %d %02d:%02d:%02d %c%02d%02d",
                kDayNames[DayOfWeek(year, month, day)], day, kMonthNames[month - 1], year, hour,
                minute, second, sign, offset / 60, offset % 60);
  return text;
}

}  // namespace

std::string FormatMimeDate(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime work out whether daylight saving applies at that time.
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  // When mktime reports failure, the offset in force now is used instead.
  const int offset = UtcOffsetMinutes(t != static_cast<std::time_t>(-1) ? t : std::time(nullptr));
  return Format(year, month, day, hour, minute, second, offset);
}

std::string FormatMimeDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!LocalTime(now, local)) UtcTime(now, local);
  return Format(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec, UtcOffsetMinutes(now));
}

}  // namespace mail

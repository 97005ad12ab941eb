/*
 * Turns a popularity value or a creation time into an owned text from the string resources. Both
 * paths first choose a string id and fetch it through LoadText; an age is then formatted with a
 * count and the creation year. A null result means that loading, time conversion or formatting
 * failed.
 */
#include "windows/reports/domain_texts.h"

#include <cwchar>
#include <memory>

#include "foundation/base/resource_module.h"
#include "resources/string_ids.h"

namespace windows {

namespace {

// Room a formatted age needs beyond its format: two 10-digit numbers and the terminator.
constexpr size_t kAgeTextExtra = 17;

engine::OwnedText LoadText(uint32_t id) {
  wchar_t* text = nullptr;
  if (!base::LoadResString(id, &text)) return engine::OwnedText();
  return engine::OwnedText(text);
}

}  // namespace

engine::OwnedText PopularityText(int32_t popularity) {
  uint32_t id = IDS_POPULARITY_HIGH;
  // The tests run upward, so each needs only its upper bound: 30 fails the second test, passes the
  // third and gives the low text.
  if (popularity < 0) {
    id = IDS_UNABLE_TO_DETERMINE;
  } else if (popularity < 30) {
    id = IDS_POPULARITY_VERY_LOW;
  } else if (popularity < 1000) {
    id = IDS_POPULARITY_LOW;
  } else if (popularity < 100000) {
    id = IDS_POPULARITY_AVERAGE;
  }
  return LoadText(id);
}

engine::OwnedText DomainAgeText(time_t creationTime) {
  return DomainAgeText(creationTime, engine::SimpleDate::Today());
}

engine::OwnedText DomainAgeText(time_t creationTime, const engine::SimpleDate& today) {
  if (creationTime == 0) return LoadText(IDS_AGE_PROBABLY_NEW);
  if (creationTime < 0) return LoadText(IDS_UNABLE_TO_DETERMINE);
  const struct tm* local = localtime(&creationTime);
  if (local == nullptr) return engine::OwnedText();
  const unsigned year = static_cast<unsigned>(local->tm_year + 1900);
  const engine::SimpleDate created(static_cast<uint16_t>(year),
                                   static_cast<uint16_t>(local->tm_mon + 1),
                                   static_cast<uint16_t>(local->tm_mday));
  const uint32_t months = engine::SimpleDate::MonthsBetween(created, today);
  // 11 months are shown as months; 30 months become 30 / 12 = 2 whole years.
  const bool inYears = months >= 12;
  engine::OwnedText format = LoadText(inYears ? IDS_AGE_YEARS : IDS_AGE_MONTHS);
  if (!format) return engine::OwnedText();
  // The two "%u" take 4 characters of the format and print at most 10 digits each, so 20 - 4 + 1 =
  // 17 extra characters are enough.
  const size_t size = wcslen(format.get()) + kAgeTextExtra;
  engine::OwnedText text(new wchar_t[size]);
  const int written =
      swprintf(text.get(), size, format.get(), inYears ? months / 12 : months, year);
  if (written < 0) return engine::OwnedText();
  return text;
}

}  // namespace windows

#include "storage/cache_database/cache_clock.h"

#include <atomic>
#include <ctime>

namespace storage {

namespace {

int32_t CalendarNow() {
  // time_t is 64 bits here; the tables hold 32 bits.
  return static_cast<int32_t>(std::time(nullptr));
}

std::atomic<CacheClockSource> g_source{&CalendarNow};

}  // namespace

int32_t CacheClockNow() { return g_source.load()(); }

CacheClockSource SetCacheClockSource(CacheClockSource source) {
  CacheClockSource previous = g_source.exchange(source ? source : &CalendarNow);
  return previous == &CalendarNow ? nullptr : previous;
}

}  // namespace storage

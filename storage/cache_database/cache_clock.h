// The cache database's idea of "now": whole seconds since 1970-01-01 UTC as the 32-bit signed
// value that the tables store. Every time the database writes or compares comes from here, so
// a test can move time instead of waiting.
#pragma once

#include <cstdint>

namespace storage {

using CacheClockSource = int32_t (*)();

int32_t CacheClockNow();

// Replaces the source of the time (null restores the calendar clock); returns the previous
// one. Meant for tests, set while no database operation runs.
CacheClockSource SetCacheClockSource(CacheClockSource source);

}  // namespace storage

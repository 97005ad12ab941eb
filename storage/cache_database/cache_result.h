// The result codes that every cache database operation returns. The type is [[nodiscard]]:
// a caller that drops a result is told so by the compiler.
#pragma once

namespace storage {

enum [[nodiscard]] CacheResult : int {
  kCacheDone = 0,  // the row was read, or the change was made
  kCacheTableExists = 1,
  kCacheTableAbsent = 2,
  kCacheNotDue = 3,       // clean-up or periodic task not yet due
  kCacheNoRow = 4,        // no row for the key
  kCacheNoWhoisData = 5,  // the domain is known but has no WHOIS data
  kCacheFailed = -1,      // SQLite, the wrapper or the library failed; several rows; no row changed
  kCacheNotOpen = -3,
  kCacheNoTableToDrop = -4,
  kCacheRowInserted = -5,  // a scheduling row was missing and has been inserted
  kCacheBadArgument = -6,  // an argument is null or too long, or a kind is unknown
  kCacheXmlFailed = -7,    // the domain XML could not be compressed or expanded
};

}  // namespace storage

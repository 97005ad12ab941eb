// The cache database's tables: their names and the statements that create them. SQLite keeps
// the statements in the file's schema, so they stay exactly as the first files were made.
#pragma once

namespace storage {

namespace cache_schema {

extern const char kInfoTable[];
extern const char kClearTable[];
extern const char kDomainTable[];
extern const char kHostTable[];
extern const char kStatsTable[];
extern const char kStatsTrafficTable[];
extern const char kStatsCacheTable[];
extern const char kVersionTable[];

extern const char kCreateInfo[];
extern const char kCreateClear[];
extern const char kCreateDomain[];
extern const char kCreateHost[];
extern const char kCreateStats[];
extern const char kCreateStatsTraffic[];
extern const char kCreateStatsCache[];
extern const char kCreateVersion[];

// The schema version that this code reads and writes.
extern const char kVersion[];

// Longest version text that the version table takes.
const int kMaxVersionLength = 255;

}  // namespace cache_schema

}  // namespace storage

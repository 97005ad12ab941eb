// The texts of the failures that the wrapper detects itself (code CPPSQLITE_ERROR). Internal.
#pragma once

namespace storage {

namespace wrapper_errors {

constexpr const char kDatabaseNotOpen[] = "Database not open";
constexpr const char kNullVirtualMachine[] = "Null Virtual Machine pointer";
constexpr const char kInvalidFieldIndex[] = "Invalid field index requested";
constexpr const char kInvalidFieldName[] = "Invalid field name requested";
constexpr const char kInvalidScalarQuery[] = "Invalid scalar query";
constexpr const char kNullResults[] = "Null Results pointer";
constexpr const char kInvalidRowIndex[] = "Invalid row index requested";
constexpr const char kCannotAllocate[] = "Cannot allocate memory";
constexpr const char kCannotDecode[] = "Cannot decode binary";

}  // namespace wrapper_errors

}  // namespace storage

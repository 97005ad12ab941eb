// The count of a search engine's result page: "Results <b>1</b> - <b>10</b> of about
// <b>1,234</b>" gives 1234, a page that says "did not match any documents." gives 0.
#pragma once

#include <cstdint>

namespace engine {

// The count text ends at the "</b>" after it, which must begin within this many characters.
constexpr uint32_t kMaxCountTextLength = 32;

// Reads only the length bytes of data (which need not be terminated). Only the decimal digits
// of the count text count (separators are dropped); a count beyond 2147483647 gives
// 2147483647. Throws InternetServices::CISException(kInternetNoResultCount) for an empty page
// and a page without a count.
[[nodiscard]] int32_t ParseResultCount(const char* data, uint32_t length);

}  // namespace engine

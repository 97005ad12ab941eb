/*
 * Finds a number in HTML by looking for fixed markers in order: the results heading, the words
 * before the total, then the closing tag. Each search starts behind the marker before it, so the
 * range "1 - 10" is not taken for the total.
 */
#include "engine/popularity/result_count.h"

#include <limits>
#include <string_view>

#include "engine/popularity/internet_exception.h"

namespace engine {

namespace {

constexpr std::string_view kResults = "Results <b>";
constexpr std::string_view kOfAbout = " of about <b>";
constexpr std::string_view kOf = " of <b>";
constexpr std::string_view kCountEnd = "</b>";
constexpr std::string_view kNoMatch = "did not match any documents.";

[[noreturn]] void NoCount() {
  throw InternetServices::CISException(InternetServices::kInternetNoResultCount);
}

}  // namespace

int32_t ParseResultCount(const char* data, uint32_t length) {
  if (data == nullptr || length == 0) NoCount();
  const std::string_view page(data, length);
  const size_t results = page.find(kResults);
  // The no-match sentence is tested only without a results heading, so a result page that quotes
  // it still yields its count.
  if (results == std::string_view::npos) {
    if (page.find(kNoMatch) != std::string_view::npos) return 0;
    NoCount();
  }
  const std::string_view rest = page.substr(results + kResults.size());
  size_t start = rest.find(kOfAbout);
  if (start != std::string_view::npos) {
    start += kOfAbout.size();
  } else {
    // Pages with an exact total lack "about"; the longer marker does not contain this one, hence a
    // second search.
    start = rest.find(kOf);
    if (start == std::string_view::npos) NoCount();
    start += kOf.size();
  }
  const size_t end = rest.find(kCountEnd, start);
  if (end == std::string_view::npos || end - start >= kMaxCountTextLength) NoCount();

  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t count = 0;
  bool digits = false;
  for (char c : rest.substr(start, end - start)) {
    if (c < '0' || c > '9') continue;
    digits = true;
    count = count * 10 + (c - '0');
    // Clamping after each digit keeps the next product below 2147483647 * 10 + 10, far inside 64
    // bits, however many digits follow.
    if (count > kMax) count = kMax;  // a count this high only says "very popular"
  }
  if (!digits) NoCount();
  return static_cast<int32_t>(count);
}

}  // namespace engine

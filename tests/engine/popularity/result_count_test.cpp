/*
 * Checks how the number of hits is read from the text of a search result page. The count is the
 * bold number after "of about" or, failing that, after "of", and it must follow the word
 * "Results". A page saying that nothing matched gives 0, and a page without a usable count raises
 * an exception.
 */
#include "engine/popularity/result_count.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/popularity/internet_exception.h"

namespace engine {
namespace {

constexpr int32_t kNoCount = -12;  // the row expects CISException 12

// Turns an exception into its negated code, so one column can hold counts and failures; real
// counts are not negative.
int32_t Parse(const std::string& page, uint32_t length) {
  try {
    return ParseResultCount(page.data(), length);
  } catch (const InternetServices::CISException& e) {
    return -e.GetCode();
  }
}

TEST(ResultCountTest, ReadsTheCountOfTheResultPage) {
  // The bold 1 and 10 are the range of hits shown and must not be taken for the count.
  const std::string head = "<p>Results <b>1</b> - <b>10</b>";
  // The count text may have up to 31 characters, separators included: 30 commas and a digit pass,
  // 31 commas and a digit do not.
  struct Case {
    const char* what;
    std::string page;
    int32_t count;
  } cases[] = {
      {"of about, with separators", head + " of about <b>1,234,567</b> for", 1234567},
      {"of without about", head + " of <b>42</b>", 42},
      {"of about wins over an earlier of", head + " of <b>7</b> of about <b>9</b>", 9},
      {"dots and blanks as separators", head + " of about <b>1.234 567</b>", 1234567},
      {"no match", "Your search - link:x - did not match any documents.", 0},
      {"results without of", head + " for <b>x</b>", kNoCount},
      {"of before Results does not count", " of <b>5</b> Results <b>1</b>", kNoCount},
      {"31 characters of count text", head + " of <b>" + std::string(30, ',') + "5</b>", 5},
      {"32 characters of count text", head + " of <b>" + std::string(31, ',') + "5</b>",
       kNoCount},
      {"no closing tag", head + " of about <b>12", kNoCount},
      {"no digits", head + " of about <b>many</b>", kNoCount},
      {"count beyond 32 bits saturates", head + " of about <b>99,999,999,999</b>", 2147483647},
      {"largest count", head + " of <b>2147483647</b>", 2147483647},
      {"results and no-match: the results rule", head + " did not match any documents.",
       kNoCount},
      {"neither", "<html>nothing</html>", kNoCount},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.count, Parse(c.page, static_cast<uint32_t>(c.page.size()))) << c.what;
  }
}

TEST(ResultCountTest, ReadsOnlyTheGivenLength) {
  const std::string page = "Results <b>1</b> of <b>123</b>";
  EXPECT_EQ(kNoCount, Parse(page, 0)) << "empty page";
  // One byte less cuts off the final > of the closing tag.
  EXPECT_EQ(kNoCount, Parse(page, static_cast<uint32_t>(page.size()) - 1))
      << "the closing tag lies beyond the length";
  // Data that is not terminated: nothing past the length is read.
  const std::string unterminated = page + "</b> of about <b>9</b>";
  // Reading past the length would find "of about" with 9, which would win over 123.
  EXPECT_EQ(123, Parse(unterminated, static_cast<uint32_t>(page.size())));
  EXPECT_THROW((void)ParseResultCount(nullptr, 0), InternetServices::CISException);
}

}  // namespace
}  // namespace engine

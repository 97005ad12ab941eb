// The result records and lists, the mass move's data and the run summary's record.
#include <gtest/gtest.h>

#include "tests/host/plugin_core/plugin_core_test_support.h"

namespace host {
namespace testing {
namespace {

// Makes one record per pair, in the order given: the mail key first, then the rating. The other
// fields keep their defaults.
std::unique_ptr<ResultList> ListOf(const std::vector<std::pair<int32_t, int32_t>>& keyAndRating) {
  auto list = std::make_unique<ResultList>();
  for (const auto& entry : keyAndRating) {
    auto result = std::make_unique<CheckResult>();
    result->mailKey = entry.first;
    result->rating = entry.second;
    list->push_back(std::move(result));
  }
  return list;
}

// Only records of rating 1 add their key, in list order: of keys 12, 3, 7 and 9 the first and
// third are Phishing, which gives "_12_7_". Key -1 means no key and adds nothing, while 0 is a key
// like any other.
TEST(CoreMassMoveDataTest, ListsEachPhishingKeyOnce) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> records;
    const wchar_t* data;
  } cases[] = {
      {"two Phishing mails among others", {{12, 1}, {3, 0}, {7, 1}, {9, 2}}, L"_12_7_"},
      {"Phishing mails without a key", {{-1, 1}, {-1, 1}}, L"_"},
      {"key 0 counts", {{0, 1}}, L"_0_"},
      {"a failed check is no Phishing", {{5, -1}}, L"_"},
      {"empty list", {}, L"_"},
  };
  for (const Case& c : cases) {
    auto list = ListOf(c.records);
    EXPECT_EQ(c.data, BuildMassMoveData(list.get())) << c.what;
  }
  EXPECT_EQ(L"_", BuildMassMoveData(nullptr)) << "no list";
}

// Appending empties the source list but leaves the list itself in place. Previous then holds keys
// 1, 2 and 3, so index 2 is key 3. A null list on either side is refused, and the count of three
// shows that the refused calls moved nothing.
TEST(CoreResultListTest, AppendMovesRecordsAndFreeClears) {
  auto previous = ListOf({{1, 0}});
  auto current = ListOf({{2, 1}, {3, 3}});
  EXPECT_FALSE(HasPhishingResult(previous.get()));
  EXPECT_TRUE(HasPhishingResult(current.get()));
  EXPECT_FALSE(HasPhishingResult(nullptr));
  EXPECT_FALSE(AppendResults(nullptr, current.get()));
  EXPECT_FALSE(AppendResults(previous.get(), nullptr));
  ASSERT_TRUE(AppendResults(previous.get(), current.get()));
  EXPECT_TRUE(current->empty());
  ASSERT_EQ(3u, previous->size());
  EXPECT_EQ(3, (*previous)[2]->mailKey);
  // FreeResultList takes over the list and sets the pointer to null, so the unique_ptr has to give
  // it up first, or the list would be freed twice.
  ResultList* raw = previous.release();
  FreeResultList(&raw);
  EXPECT_EQ(nullptr, raw);
}

TEST(CoreCheckResultTest, RecordCopiesKeyAndMessageId) {
  mail::ThunderbirdMail* mail = MakeMail("a@example", 42);
  std::unique_ptr<CheckResult> result = MakeCheckResult(mail, 2, 0);
  // Released before the record is read, so the record must hold its own copy of the Message-ID and
  // not a pointer into the mail.
  mail->Release();
  ASSERT_TRUE(result);
  EXPECT_EQ(42, result->mailKey);
  EXPECT_EQ(2, result->rating);
  EXPECT_TRUE(SameMessageId(*result, "<a@example>"));
  // Only the closing bracket is missing: a prefix is no match.
  EXPECT_FALSE(SameMessageId(*result, "<a@example"));
  EXPECT_FALSE(SameMessageId(*result, nullptr));
  CheckResult empty;
  EXPECT_FALSE(SameMessageId(empty, "")) << "a record without Message-ID matches nothing";
}

// The summary needs an initialised core but no windows, so Attach is left out.
class CoreSummaryTest : public PluginCoreTest {
 protected:
  void SetUp() override {
    PluginCoreTest::SetUp();
    InitCore();
  }
};

TEST_F(CoreSummaryTest, RowsCountRatingsAndTheHeadlineTheTotal) {
  // Seven records, and the failed one counts in the headline too. Rows do not follow the rating's
  // number: row 0 takes rating 0, row 1 rating 3, row 2 ratings 2 and 4, row 3 the two of rating
  // 1. Rating -1 goes to the error count.
  auto list = ListOf({{1, 0}, {2, 1}, {3, 2}, {4, 4}, {5, 3}, {6, -1}, {7, 1}});
  windows::RunSummary summary;
  ASSERT_TRUE(core_->BuildReportSummary(list.get(), &summary));
  EXPECT_STREQ(L"7 mail(s) have been checked for Phishing", summary.headline.get());
  const uint32_t counts[] = {1, 1, 2, 2};
  const wchar_t* labels[] = {L"Not Phishing", L"Manual rating necessary", L"Possibly Phishing",
                             L"Phishing"};
  for (int i = 0; i < windows::RunSummary::kRowCount; ++i) {
    EXPECT_EQ(counts[i], summary.counts[i]) << "row " << i;
    EXPECT_STREQ(labels[i], summary.labels[i].get()) << "row " << i;
  }
  EXPECT_EQ(1u, summary.errorCount);
  EXPECT_STREQ(L"Errors", summary.errorLabel.get());
  EXPECT_STREQ(L"Close", summary.closeText.get());
  ASSERT_TRUE(summary.note);
}

// An empty list is refused just as a null one is, so a caller gets no summary of zero mails.
TEST_F(CoreSummaryTest, NothingToSummarise) {
  windows::RunSummary summary;
  auto empty = ListOf({});
  EXPECT_FALSE(core_->BuildReportSummary(nullptr, &summary)) << "no list";
  EXPECT_FALSE(core_->BuildReportSummary(empty.get(), nullptr)) << "no summary";
  EXPECT_FALSE(core_->BuildReportSummary(empty.get(), &summary)) << "no record";
}

// Checks only what holds for any wording of the translation: the count leads the headline, its
// placeholder is filled in, and the first label is no longer the English one.
TEST_F(CoreSummaryTest, GermanHeadline) {
  core_->SetLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
  auto list = ListOf({{1, 0}, {2, 0}, {3, 0}});
  windows::RunSummary summary;
  ASSERT_TRUE(core_->BuildReportSummary(list.get(), &summary));
  const std::wstring headline = summary.headline.get();
  EXPECT_EQ(0u, headline.find(L"3 ")) << std::string(headline.begin(), headline.end());
  EXPECT_EQ(std::wstring::npos, headline.find(L"%u"));
  EXPECT_STRNE(L"Not Phishing", summary.labels[0].get());
}

}  // namespace
}  // namespace testing
}  // namespace host

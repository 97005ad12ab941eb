// Start-up, language switch, shut-down and destruction of the core; the stored totals.
#include <gtest/gtest.h>

#include "foundation/base/resource_module.h"
#include "foundation/settings/settings.h"
#include "resources/string_ids.h"
#include "tests/host/plugin_core/plugin_core_test_support.h"
#include "tests/support/whois_library/whois_stand_in_control.h"

namespace host {
namespace testing {
namespace {

// The first-start test deletes this key with everything below it, so running the tests removes the
// settings of the current user.
constexpr wchar_t kSettingsKey[] = L"Software\\Kessmoor\\Baitward\\Thunderbird";
constexpr int kEnglish = 1;
constexpr int kGerman = 2;

// Any failure to open the key counts as absent, including a refused access.
bool SettingsKeyExists() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

using CoreLifecycleTest = PluginCoreTest;

TEST_F(CoreLifecycleTest, FirstStartWithoutSettingsKeyWritesItAtShutdown) {
  // The result is not checked, because the key may already be missing; the assertion after it
  // decides whether the starting state is right.
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  ASSERT_FALSE(SettingsKeyExists());
  ASSERT_NO_FATAL_FAILURE(InitCore());
  EXPECT_EQ(core_.get(), GetPluginCore());
  EXPECT_EQ(1, core_->Count("InitHost"));
  EXPECT_EQ(core_.get(), Reports().GetCommands());
  // Both must hand out the same lock object. With two separate locks, the core and the report
  // windows would not exclude each other when they use the shown mail.
  EXPECT_EQ(core_->GetShownMailLock(), Reports().GetShownMailLock());
  ShutdownCore();
  EXPECT_TRUE(SettingsKeyExists());
}

TEST_F(CoreLifecycleTest, InitAnswersWhatTheHostAnswers) {
  // Has to be set before Init, which asks the host and passes its answer on.
  core_->init_host_answer = false;
  EXPECT_FALSE(core_->Init());
}

TEST_F(CoreLifecycleTest, CoreThatNeverAttachedGoesCleanly) {
  ASSERT_NO_FATAL_FAILURE(InitCore());
  ShutdownCore();
  // The report library's windows and factory were released at shut-down.
  EXPECT_EQ(1u, LibraryCalls("StatusReport", "Release").size());
  EXPECT_EQ(1u, LibraryCalls("Factory", "Release").size());
  EXPECT_TRUE(Library().LiveObjects().empty());
  EXPECT_FALSE(core_->GetCheckEngine().IsWorkerRunning());
  core_.reset();
  EXPECT_EQ(nullptr, GetPluginCore());
  // The hooks went with the core: a language change reaches nothing.
  base::GlobalSettings().SetLanguage(kGerman);
  base::GlobalSettings().SetLanguage(kEnglish);
  EXPECT_EQ(nullptr, GetCoreMainWindow());
  EXPECT_EQ(nullptr, GetCoreCountersLock());
  // Texts are no longer read through the strings of the core that went.
  wchar_t* text = nullptr;
  EXPECT_FALSE(base::LoadResString(IDS_SUMMARY_HEADLINE, &text));
  delete[] text;
}

TEST_F(CoreLifecycleTest, LanguageChangeBeforeAndAfterAttaching) {
  ASSERT_NO_FATAL_FAILURE(InitCore());
  base::GlobalSettings().SetLanguage(kEnglish);
  // The count of InitToolbarStrings starts from 0 here. German makes it 1, English after attaching
  // 2 and German again 3, which is the number checked at the end.
  core_->Clear();
  mail::ThunderbirdMail* mail = MakeMail("shown@example", 1);
  core_->SetShownMail(mail);
  base::GlobalSettings().SetLanguage(kGerman);
  EXPECT_EQ(1, core_->Count("InitToolbarStrings"));
  EXPECT_EQ(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), core_->GetResources()->GetLanguage());
  // A language change also lets go of the shown mail.
  EXPECT_EQ(nullptr, core_->GetShownMail());
  // The status report's labels again, in German.
  const auto deleteTexts = LibraryCalls("StatusReport", "SetDeleteText");
  ASSERT_FALSE(deleteTexts.empty());
  EXPECT_NE(std::string::npos, deleteTexts.back().find("\"L\\u00F6schen\"")) << deleteTexts.back();
  ASSERT_NO_FATAL_FAILURE(Attach());
  base::GlobalSettings().SetLanguage(kEnglish);
  EXPECT_STREQ(L"%u of %u", Progress()->GetFormat());
  EXPECT_STREQ(L"Possibly Phishing", Progress()->GetTooltip(1));
  base::GlobalSettings().SetLanguage(kGerman);
  EXPECT_STREQ(L"%u von %u", Progress()->GetFormat());
  EXPECT_STREQ(L"M\u00f6glicherweise Phishing", Progress()->GetTooltip(1));
  EXPECT_STREQ(L"Kein Phishing", Progress()->GetTooltip(3));
  EXPECT_EQ(3, core_->Count("InitToolbarStrings"));
  // The language is a global setting, so it is put back for the tests that follow.
  base::GlobalSettings().SetLanguage(kEnglish);
  mail->Release();
}

TEST_F(CoreLifecycleTest, ShutdownDuringACheckStopsTheWorkerFirst) {
  ASSERT_NO_FATAL_FAILURE(InitCore());
  ASSERT_NO_FATAL_FAILURE(Attach());
  auto whois = whois_stand_in::WhoisStandIn::FindLoaded();
  ASSERT_TRUE(whois.IsLoaded());
  whois.SetScript("example.com|answer|block\n");
  mail::ThunderbirdMail* mail = MakeMail("under-check@example", 3, {"www.example.com"});
  // A stored verdict without its domains: the worker goes straight to the domain checks.
  ASSERT_EQ(storage::kCacheDone,
            core_->GetCheckEngine().AddInfo(mail->GetMessageId(), base::RefStringA("x", 1), "2"));
  core_->AddMailToRun();
  ASSERT_EQ(engine::kQueued, core_->GetCheckEngine().QueueMailCheck(mail));
  // Shut-down may begin only once the query has started; otherwise the worker could still be idle
  // and the test would prove nothing.
  ASSERT_TRUE(PumpUntil([&] { return whois.QueryCount("example.com") > 0; }, 30000));
  // The closing summary asks for the mass move; the detached core carries none out.
  windows::RunSummary summary;
  ASSERT_TRUE(Reports().ShowSummary(&summary, 0));
  // Both outcomes are added up, since either one arriving after shut-down would be a late report.
  const int listenerCalls = core_->Count("OnMailChecked") + core_->Count("OnMailCheckFailed");
  const ULONGLONG start = GetTickCount64();
  ShutdownCore();
  const ULONGLONG elapsed = GetTickCount64() - start;
  // The summary closed at shut-down asked for the move after the worker had stopped.
  EXPECT_EQ(std::vector<std::wstring>{L""}, core_->Arguments("RequestMassMove"));
  EXPECT_FALSE(core_->GetCheckEngine().IsWorkerRunning());
  // The limit leaves 3 s above the 5 s wait for the shut-down's other work.
  EXPECT_LT(elapsed, 8000u) << "the worker is waited for 5 s, then ended";
  EXPECT_EQ(nullptr, core_->GetProgressBar());
  whois.ReleaseBlocked();
  // The condition is never true, so messages are pumped for the full 200 ms, which gives a late
  // report time to arrive.
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(listenerCalls, core_->Count("OnMailChecked") + core_->Count("OnMailCheckFailed"));
  EXPECT_EQ(0, core_->Count("MassMoveToPhishingFolder"));
  EXPECT_EQ(1u, LibraryCalls("RunSummary", "Close").size());
}

TEST_F(CoreLifecycleTest, StoredTotalsSurviveACheckBeforeAttaching) {
  // The order is phishing, possibly, clean, manual. One checked phishing mail turns 5, 4, 3, 2
  // into 6, 4, 3, 2, which shows that the stored totals were added to and not overwritten.
  ASSERT_NO_FATAL_FAILURE(SeedStats(5, 4, 3, 2));
  ASSERT_NO_FATAL_FAILURE(InitCore());
  mail::ThunderbirdMail* mail = MakeMail("early@example", 1);
  mail->SetRating(mail::kRatingPhishing);
  OnWorkerThread([&] { core_->OnMailChecked(mail); });
  int phishing, possibly, clean, manual;
  ASSERT_EQ(storage::kCacheDone, core_->GetCheckEngine().GetStats(&phishing, &possibly, &clean, &manual));
  EXPECT_EQ(6, phishing);
  EXPECT_EQ(4, possibly);
  EXPECT_EQ(3, clean);
  EXPECT_EQ(2, manual);
  ASSERT_NO_FATAL_FAILURE(Attach());
  EXPECT_EQ(6u, Progress()->GetCount(0));
  EXPECT_EQ(4u, Progress()->GetCount(1));
  // The progress bar orders its counts differently from GetStats: manual is at index 2 and clean
  // at index 3.
  EXPECT_EQ(2u, Progress()->GetCount(2));
  EXPECT_EQ(3u, Progress()->GetCount(3));
  mail->Release();
}

TEST_F(CoreLifecycleTest, CountsWithoutDatabaseStayInMemory) {
  // Windows does not allow "<" and ">" in file names, so the database cannot be opened. The name
  // has to be set before InitCore.
  core_->SetDatabaseFileName("no<such>file.db");
  ASSERT_NO_FATAL_FAILURE(InitCore());
  mail::ThunderbirdMail* mail = MakeMail("nodb@example", 1);
  mail->SetRating(mail::kRatingManualCheck);
  OnWorkerThread([&] { core_->OnMailChecked(mail); });
  uint32_t phishing, possibly, noPhishing, manual;
  // Reads the counts the core holds itself, since there is no database to ask.
  core_->GetRatingCounts(&phishing, &possibly, &noPhishing, &manual);
  EXPECT_EQ(1u, manual);
  EXPECT_EQ(0u, phishing);
  mail->Release();
}

TEST_F(CoreLifecycleTest, ManualRatingNeverTakesACountBelowZero) {
  ASSERT_NO_FATAL_FAILURE(InitCore());
  struct Case {
    const char* what;
    mail::MailRating from, to;
    uint32_t phishing, noPhishing;
  } cases[] = {
      {"Not Phishing to Phishing with no Not Phishing counted", 0, 1, 1, 0},
      {"back to Not Phishing", 1, 0, 0, 1},
      {"Phishing to Not Phishing with no Phishing counted", 1, 0, 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(core_->CountManualRating(c.from, c.to)) << c.what;
    int phishing, possibly, clean, manual;
    ASSERT_EQ(storage::kCacheDone,
              core_->GetCheckEngine().GetStats(&phishing, &possibly, &clean, &manual));
    EXPECT_EQ(static_cast<int>(c.phishing), phishing) << c.what;
    EXPECT_EQ(static_cast<int>(c.noPhishing), clean) << c.what;
    EXPECT_EQ(0, possibly) << c.what;
  }
}

}  // namespace
}  // namespace testing
}  // namespace host

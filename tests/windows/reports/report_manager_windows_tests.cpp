// The e-mail details, WHOIS, message, run summary and statistics windows as the report
// manager fills them; the country names; the library's failures; screenshots of every
// window in both languages.
#include <atomic>
#include <string>
#include <thread>

#include "resources/image_ids.h"
#include "resources/string_ids.h"
#include "tests/support/report_library/log_format.h"
#include "tests/windows/reports/report_manager_fixture.h"
#include "windows/reports/report_texts.h"
#include "windows/reports/statistics_data.h"

namespace windows {
namespace report_test {
namespace {

using quorvane_stand_in::Fault;
using quorvane_stand_in::ModalStep;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Sets only kind, name and text; a kCall step still needs its function put into call before it
// goes into a script.
ModalStep Step(ModalStep::Kind kind, const char* name = "", std::wstring text = L"") {
  ModalStep step;
  step.kind = kind;
  step.name = name;
  step.text = std::move(text);
  return step;
}

TEST_F(ReportManagerTest, EmailDetailsContent) {
  StoreDomain("a.example", "Ann Owner", "Main St 1", "raw\n", "DE", 0, "www.a.example", 50);
  struct Case {
    const char* what;
    mail::MailRating rating;
    const char* status;
  } cases[] = {
      {"possibly", mail::kRatingPossiblyPhishing, "2 \"Status: Possibly Phishing\" 0 0"},
      {"not checked", mail::kRatingNotChecked, "3 \"Status: No Status\" 0 0"},
  };
  for (const Case& c : cases) {
    MailRef mail = HtmlMail({{"http://www.a.example/", "a"},
                             {"http://intranet/x", ""},
                             {"http://www.a.example/", "a"}},
                            c.rating);
    // The details run their modal loop only while the status report is shown; with it hidden they
    // are built and released at once. The log is cleared afterwards so that the calls checked
    // below belong to the details.
    ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
    control().ClearLog();
    // ShowEmailDetails returns only when its modal loop has ended, so the press that closes the
    // window has to be scripted before the call.
    control().SetModalScript({Step(ModalStep::Kind::kPress, "close")});
    ASSERT_TRUE(manager_->ShowEmailDetails(mail.get())) << c.what;
    const std::string content = control().Newest("EmailDetails") + ".content";
    EXPECT_THAT(Calls(content, "SetStatus"), ElementsAre(content + " SetStatus " + c.status))
        << c.what;
    // The places in their order.
    std::vector<std::string> order;
    // Notes where in the log each operation is first called on this content object; strictly
    // rising positions then prove that the first calls came in this order.
    for (const char* op : {"SetTitle", "SetIcon", "SetStatus", "SetSubject", "SetFrom",
                           "SetColumnTitles", "SetFormat", "SetRatingButtons", "SetHelpText",
                           "SetLinksSummary", "SetActionText"}) {
      const std::string log = control().Log();
      order.push_back(std::to_string(log.find(" " + content + " " + op)));
    }
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(std::stoul(order[i - 1]), std::stoul(order[i]));
    const std::string shown = Content(control().Newest("EmailDetails"));
    EXPECT_THAT(shown, HasSubstr("Format: \"HTML\"")) << c.what;
    EXPECT_THAT(shown, HasSubstr("ActionText: \"Review the Links and the Domain Owner\""));
    // The invalid row first, then the domains; the repeated link once with its count.
    const size_t invalid = shown.find("{name=\" \" valid=0");
    const size_t a = shown.find("{name=\"a.example\" valid=1 ownerName=\"Ann Owner\"");
    // substr throws std::out_of_range for npos, so a row that was not found has to stop the test
    // before the searches below.
    ASSERT_NE(std::string::npos, invalid) << shown;
    ASSERT_NE(std::string::npos, a) << shown;
    EXPECT_LT(invalid, a);
    EXPECT_THAT(shown, HasSubstr("popularity=\"low\"")) << "50: low";
    // Cutting the text from the invalid row up to the a.example row ties the match to the first
    // row's links. The link had an empty text, which arrives as one blank.
    EXPECT_THAT(shown.substr(invalid, a - invalid), HasSubstr("url=\"http://intranet/x\" text=\" \""));
    EXPECT_THAT(shown.substr(a), HasSubstr("url=\"http://www.a.example/\" text=\"a\" reserved=0 "
                                           "danger=0 count=2"));
    EXPECT_THAT(Calls(control().Newest("EmailDetails"), "Release"), Not(IsEmpty()));
  }
}

TEST_F(ReportManagerTest, EmailDetailsWithoutLinksAndUnseen) {
  // The two nulls leave the mail without sender and subject, which have to reach the window as
  // empty texts.
  MailRef mail = HtmlMail({}, mail::kRatingNoPhishing, nullptr, nullptr);
  // The report hidden: built and released, never run.
  ASSERT_TRUE(manager_->ShowEmailDetails(mail.get()));
  std::string details = control().Newest("EmailDetails");
  EXPECT_THAT(Calls(details, "RunModal"), IsEmpty());
  EXPECT_THAT(Calls(details, "Release"), Not(IsEmpty()));
  const std::string content = Content(details);
  EXPECT_THAT(content, HasSubstr("ActionText: \"There is no action required\""));
  EXPECT_THAT(content, HasSubstr("From: \"\"")) << "no sender: an empty text";
  EXPECT_THAT(content, HasSubstr("Subject: \"\""));
  EXPECT_THAT(content, Not(HasSubstr("domain ")));
  EXPECT_THAT(Content(StatusReport()), HasSubstr("enabled: 1"));
}

// The shown-mail lock is free while the details run: another thread takes it.
TEST_F(ReportManagerTest, ShownMailLockFreeDuringTheModalLoop) {
  MailRef mail = HtmlMail({{"http://www.a.example/", "a"}}, mail::kRatingPhishing);
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  std::atomic<bool> taken{false};
  ModalStep take = Step(ModalStep::Kind::kCall);
  take.call = [&] {
    // A second thread makes the attempt, because a lock that lets its holder in again would tell
    // nothing when taken from the thread that runs the loop.
    std::thread other([&] {
      base::ScopedLock lock(&shown_mail_lock_);
      taken = true;
    });
    // If ShowEmailDetails held the lock during its loop, this join would wait for a thread that
    // never gets it: the test would hang here instead of failing.
    other.join();
  };
  control().SetModalScript({take, Step(ModalStep::Kind::kPress, "close")});
  ASSERT_TRUE(manager_->ShowEmailDetails(mail.get()));
  // taken also stays false when the step never ran, so this proves that the loop reached the
  // script.
  EXPECT_TRUE(taken);
}

TEST_F(ReportManagerTest, WhoisWindow) {
  // The stored document reads a CR LF back as LF; each line feed gets its CR again, also one
  // that has one already.
  EXPECT_EQ(L"a\r\nb\r\r\nc\r\n", WithCarriageReturns(L"a\nb\r\nc\n"));
  EXPECT_EQ(L"", WithCarriageReturns(nullptr));
  StoreDomain("a.example", "Ann", "St", "line 1\nline 2\r\nline 3", "DE");
  control().SetModalScript({Step(ModalStep::Kind::kPress, "ok")});
  ASSERT_TRUE(manager_->ShowWhois(L"a.example"));
  std::string whois = control().Newest("Whois");
  std::string content = Content(whois);
  EXPECT_THAT(content, HasSubstr("WhoisText: \"line 1\\r\\nline 2\\r\\nline 3\"")) << content;
  EXPECT_THAT(content, HasSubstr("Title: \"WHOIS\""));
  EXPECT_THAT(content, HasSubstr("HelpText: \"Help\"\nHelpTip: \"Online Help\""));
  EXPECT_THAT(content, HasSubstr("OkText: \"OK\"\nOkTip: \"Close\""));
  EXPECT_THAT(content, HasSubstr("Icon: set"));

  // No row: no window. Bad domains: false.
  control().ClearLog();
  EXPECT_FALSE(manager_->ShowWhois(L"b.example"));
  EXPECT_FALSE(manager_->ShowWhois(nullptr));
  EXPECT_FALSE(manager_->ShowWhois(L""));
  EXPECT_FALSE(manager_->ShowWhois(L"\u4e2d.example")) << "not in the ANSI code page";
  // The log was cleared after the first window, so a CreateWhois in it could come only from the
  // four refused calls.
  EXPECT_THAT(control().Log(), Not(HasSubstr("CreateWhois")));

  // A document without a plain answer, in a language without tables: the fallbacks.
  const char kBare[] =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<advancedinfo>\n\t<domain>\n"
      "\t\t<name>c.example</name>\n\t</domain>\n</advancedinfo>";
  // The document holds a name and nothing else. The row exists, so the window opens, but its WHOIS
  // text is empty.
  ASSERT_EQ(storage::kCacheDone, database_.AddDomain("c.example", kBare, "DE", 0, 0, true, false));
  UseLanguage(1036);
  control().SetModalScript({Step(ModalStep::Kind::kPress, "ok")});
  ASSERT_TRUE(manager_->ShowWhois(L"c.example"));
  content = Content(control().Newest("Whois"));
  EXPECT_THAT(content, HasSubstr("WhoisText: \"\""));
  EXPECT_THAT(content, HasSubstr("Heading: \"WHOIS\""));
  EXPECT_THAT(content, HasSubstr("Explanation: \"The WHOIS database contains information"));
  // Heading, explanation and button texts fall back to English; the tips have no fallback and come
  // out empty.
  EXPECT_THAT(content, HasSubstr("HelpText: \"Help\"\nHelpTip: \"\""));
  EXPECT_THAT(content, HasSubstr("OkText: \"OK\"\nOkTip: \"\""));
}

TEST_F(ReportManagerTest, MessageReplaceRules) {
  ASSERT_TRUE(manager_->ShowMessage(L"Information", L"first", 0, 0));
  const std::string first = control().Newest("MessageWindow");
  ASSERT_TRUE(manager_->ShowMessage(L"Warning!", L"second", 1, 0));
  const std::string second = control().Newest("MessageWindow");
  // ElementsAre with one entry allows exactly one call, so closing or releasing the first message
  // twice would fail too.
  EXPECT_THAT(Calls(first, "Close"), ElementsAre(first + " Close"));
  EXPECT_THAT(Calls(first, "Release"), ElementsAre(first + " Release"));
  EXPECT_THAT(Content(second), HasSubstr("Text: \"second\""));

  // The status report closes the message; a shown summary blocks both.
  MailRef mail = HtmlMail({}, mail::kRatingNoPhishing);
  ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
  EXPECT_THAT(Content(second), HasSubstr("shown: 0"));
  // A summary without texts or counts is enough, since only its being shown matters for the two
  // refusals below.
  RunSummary summary;
  ASSERT_TRUE(manager_->ShowSummary(&summary, 0));
  EXPECT_FALSE(manager_->ShowMessage(L"Status", L"third", 2, 0));
  EXPECT_FALSE(manager_->ShowStatusReport(mail.get()));

  // A library that fails: false, and nothing kept.
  (void)manager_->CloseWindows(true);
  // The summary had to be closed first: while shown it refuses the message by itself, and the
  // false below would say nothing about the fault.
  control().SetFault("MessageWindow.Show", Fault::kThrow);
  EXPECT_FALSE(manager_->ShowMessage(L"Status", L"fourth", 2, 0));
  control().SetFault("MessageWindow.Show", Fault::kNone);
  control().SetFault("Factory.CreateRunSummary", Fault::kNull);
  EXPECT_FALSE(manager_->ShowSummary(&summary, 0));
  EXPECT_FALSE(manager_->IsAnyWindowShown());
}

TEST_F(ReportManagerTest, StatisticsData) {
  StatisticsData empty;
  ASSERT_TRUE(empty.Fill(&database_, 4, &resources_));
  // Starting from 9 shows that the zeros are written by GetMailCounts and were not there before.
  uint32_t counts[5] = {9, 9, 9, 9, 9};
  empty.GetMailCounts(&counts[0], &counts[1], &counts[2], &counts[3], &counts[4]);
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0}), std::vector<uint32_t>(counts, counts + 5))
      << "no statistics row";
  EXPECT_EQ(4u, empty.GetPhishingFolderCount());
  // No place is given for the results here, nor for index 3 further down: without such a domain
  // the call has to return false before it writes through a pointer.
  EXPECT_FALSE(empty.GetTopDomain(0, nullptr, nullptr, nullptr, nullptr, nullptr));

  ASSERT_EQ(storage::kCacheDone, database_.SetStats(5, 4, 3, 2));
  ASSERT_EQ(storage::kCacheDone, database_.SetCacheUse(7, 8, 9));
  for (const char* domain : {"a.example", "b.example", "c.example"}) {
    // Only c.example gets the code XX, which has no country name. Its row must still carry a flag
    // image, and its country arrives as one blank.
    StoreDomain(domain, std::string("Owner of ") + domain, "St", "raw\n",
                domain[0] == 'c' ? "XX" : "DE");
    ASSERT_EQ(storage::kCacheDone, database_.CountDomainHit(domain, true));
  }
  StatisticsData data;
  ASSERT_TRUE(data.Fill(&database_, 0, &resources_));
  data.GetMailCounts(&counts[0], &counts[1], &counts[2], &counts[3], &counts[4]);
  // The first count is the sum of the stored ones, 5 + 4 + 3 + 2 = 14. The rest come as 5, 4, 2,
  // 3, so the last two change places compared with SetStats.
  EXPECT_EQ((std::vector<uint32_t>{14, 5, 4, 2, 3}), std::vector<uint32_t>(counts, counts + 5));
  uint32_t local = 0, global = 0, whois = 0;
  data.GetRequestCounts(&local, &global, &whois);
  // SetCacheUse got 7, 8, 9, and the getter returns local 8, global 7, whois 9. Three different
  // numbers make a mixed-up pair visible.
  EXPECT_EQ(8u, local);
  EXPECT_EQ(7u, global);
  EXPECT_EQ(9u, whois);
  // Each domain has one hit, so nothing here fixes their order: a row is checked against the
  // domain name it returns, not against its index.
  for (uint32_t i = 0; i < 3; ++i) {
    const wchar_t* domain = nullptr;
    const wchar_t* country = nullptr;
    const wchar_t* owner = nullptr;
    uint32_t mails = 0;
    windows::ReportImage flag{};
    ASSERT_TRUE(data.GetTopDomain(i, &domain, &flag, &country, &owner, &mails)) << i;
    EXPECT_EQ(1u, mails);
    EXPECT_EQ(kReportImagePng, flag.kind);
    EXPECT_NE(nullptr, flag.data);
    const std::wstring name = domain;
    EXPECT_EQ(L"Owner of " + name, owner);
    EXPECT_EQ(name == L"c.example" ? L" " : L"Germany", std::wstring(country)) << name;
  }
  EXPECT_FALSE(data.GetTopDomain(3, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_STREQ(L"Rank", data.GetText(15, 0));
  EXPECT_STREQ(L"Domain Owner", data.GetText(15, 4));
  // Index 9 gives the text of index 0 again, whereas 17 as the first argument gives null.
  EXPECT_STREQ(L"Rank", data.GetText(15, 9));
  EXPECT_EQ(nullptr, data.GetText(17, 0));
  EXPECT_STREQ(L"Statistics", data.GetText(0, 0));
  ReportImage icon{};
  EXPECT_FALSE(data.GetResourceInfo(1, &icon));
  ASSERT_TRUE(data.GetResourceInfo(0, &icon));
  // For a resource image, data carries the module handle instead of image bytes, and sizeOrId the
  // number of the resource.
  EXPECT_EQ(kReportImageResource, icon.kind);
  EXPECT_EQ(static_cast<const void*>(GetModuleHandleW(nullptr)), icon.data);
  EXPECT_EQ(100u, icon.sizeOrId);
  EXPECT_EQ(3u, icon.typeCode);
}

// A language without tables: every text null, the window still opens with icon 100.
TEST_F(ReportManagerTest, StatisticsWindowWithoutTexts) {
  UseLanguage(1036);
  StatisticsData data;
  ASSERT_TRUE(data.Fill(&database_, 0, &resources_));
  EXPECT_EQ(nullptr, data.GetText(0, 0));
  control().SetModalScript({Step(ModalStep::Kind::kPress, "ok")});
  // The 3 passed in here is what the window must get back from GetPhishingFolderCount below.
  ASSERT_TRUE(manager_->ShowStatistics(3));
  const std::string content = Content(control().Newest("Statistics"));
  EXPECT_THAT(content, HasSubstr("GetResourceInfo 0 -> 1 0 100 3"));
  EXPECT_THAT(content, HasSubstr("GetPhishingFolderCount -> 3"));
}

TEST_F(ReportManagerTest, CountryNamesFollowTheLanguage) {
  EXPECT_STREQ(L"Germany", ReportManager::CountryName(L"DE").get());
  UseLanguage(kGerman);
  // UseLanguage only exchanges the string module. The manager takes up the new country names and
  // labels when it is told of the change.
  manager_->OnLanguageChanged();
  EXPECT_STREQ(L"Deutschland", ReportManager::CountryName(L"DE").get());
  // The labels again, in German.
  EXPECT_THAT(Calls(StatusReport(), "SetDetailsText"),
              ElementsAre(StatusReport() + " SetDetailsText \"Details\""));
  EXPECT_THAT(Calls(StatusReport(), "SetDeleteText").back(), HasSubstr("\"L\\u00F6schen\""));
  // No names in French: English ones.
  UseLanguage(1036);
  manager_->OnLanguageChanged();
  EXPECT_STREQ(L"Germany", ReportManager::CountryName(L"DE").get());
  // Without the WHOIS library the old names stay; a new manager makes none.
  static const ReportManager::WhoisEntry kNoLibrary{nullptr};
  ReportManager::SetWhoisEntry(&kNoLibrary);
  manager_->OnLanguageChanged();
  EXPECT_STREQ(L"Germany", ReportManager::CountryName(L"DE").get());
  // The names belong to the class, not to one manager: CountryName is called without an object.
  // The old ones must go first, or they would answer for the new manager as well.
  SetCountryNames(nullptr);
  ReportManager other;
  other.Init(&database_, &resources_, &shown_mail_lock_);
  EXPECT_EQ(nullptr, ReportManager::CountryName(L"DE").get());
  other.Unload();
}

TEST_F(ReportManagerTest, LibraryFailuresAtInit) {
  // The objects of the fixture's manager would otherwise stay in the list of live objects, which
  // has to be empty after each case.
  manager_->Unload();
  struct Case {
    const char* what;
    const char* operation;
    Fault fault;
    // True when the library's factory itself was obtained. Messages and details then still work
    // although there is no status report; without a factory they fail too.
    bool factory;
  } cases[] = {
      {"no factory", "CreateQuorvane", Fault::kNull, false},
      {"no status report", "Factory.CreateStatusReport", Fault::kNull, true},
      {"status report throws", "Factory.CreateStatusReport", Fault::kThrow, true},
  };
  MailRef mail = HtmlMail({{"http://www.a.example/", "a"}}, mail::kRatingPhishing);
  for (const Case& c : cases) {
    control().ClearFaults();
    control().SetFault(c.operation, c.fault);
    ReportManager manager;
    manager.SetCommands(&commands_);
    manager.Init(&database_, &resources_, &shown_mail_lock_);
    // With the faults cleared after Init, a failure below comes from what Init could not get, not
    // from a fault still set.
    control().ClearFaults();
    EXPECT_FALSE(manager.ShowStatusReport(mail.get())) << c.what;
    EXPECT_EQ(c.factory, manager.ShowMessage(L"t", L"x", 0, 0)) << c.what;
    // No modal script is needed: as no status report is shown, the details are built and released
    // without a loop.
    EXPECT_EQ(c.factory, manager.ShowEmailDetails(mail.get())) << c.what;
    EXPECT_TRUE(manager.CloseWindows(true)) << c.what;
    // Hiding, relabelling and unloading have to cope with a status report that was never created.
    manager.HideStatusReport();
    manager.OnLanguageChanged();
    manager.Unload();
    EXPECT_THAT(control().LiveObjects(), IsEmpty()) << c.what;
  }
  // A creator that gives null or throws: false, nothing left behind.
  ReportManager manager;
  manager.Init(&database_, &resources_, &shown_mail_lock_);
  for (const char* operation : {"Factory.CreateEmailDetails", "EmailDetails.GetContent",
                                "Factory.CreateStatistics", "Statistics.RunModal"}) {
    for (Fault fault : {Fault::kNull, Fault::kThrow}) {
      // RunModal runs a window and creates nothing that could be null, so only the throwing fault
      // is tried on it.
      if (std::string(operation).find("RunModal") != std::string::npos && fault == Fault::kNull)
        continue;
      control().SetFault(operation, fault);
      // The operation's name picks the window: those containing Statistics go through
      // ShowStatistics, the other two through ShowEmailDetails.
      const bool shown = std::string(operation).find("Statistics") != std::string::npos
                             ? manager.ShowStatistics(0)
                             : manager.ShowEmailDetails(mail.get());
      EXPECT_FALSE(shown) << operation;
      control().ClearFaults();
    }
  }
  manager.Unload();
  EXPECT_THAT(control().LiveObjects(), IsEmpty());
}

// Every window in both languages, for a person to look at.
TEST_F(ReportManagerTest, ScreenshotsInBothLanguages) {
  StoreDomain("a.example", "Ann Owner", "Main St 1, Berlin",
              "Domain: a.example\nOwner: Ann Owner\nAddress: Main St 1, Berlin\n", "DE", 1420070400,
              "www.a.example", 1200);
  StoreDomain("b.example", "Bob Holder", "Elm Rd 2", "Domain: b.example\n", "US", 0,
              "login.b.example", 5);
  for (const char* domain : {"a.example", "b.example"}) {
    // One hit each puts both domains on the statistics window's list of top domains.
    ASSERT_EQ(storage::kCacheDone, database_.CountDomainHit(domain, true));
  }
  ASSERT_EQ(storage::kCacheDone, database_.SetStats(3, 2, 10, 1));
  for (LANGID language : {kEnglish, kGerman}) {
    const std::string suffix = language == kEnglish ? "-en" : "-de";
    UseLanguage(language);
    manager_->OnLanguageChanged();
    // The links differ in kind: an ordinary one, a numeric address whose text names another host,
    // one to the second stored domain, and an anchor without any host.
    MailRef mail = HtmlMail({{"http://www.a.example/account", "Your account"},
                             {"http://192.0.2.7/login", "http://login.a.example/"},
                             {"http://login.b.example/verify", "Verify now"},
                             {"#top", "top"}},
                            mail::kRatingPossiblyPhishing);
    ASSERT_TRUE(manager_->ShowStatusReport(mail.get()));
    Screenshot(StatusReport(), "status-report" + suffix);

    ModalStep shot = Step(ModalStep::Kind::kCall);
    // The picture has to be taken by a step inside the loop, because the window is already closed
    // when ShowEmailDetails returns.
    shot.call = [&] { Screenshot(control().Newest("EmailDetails"), "email-details" + suffix); };
    control().SetModalScript({shot, Step(ModalStep::Kind::kPress, "close")});
    ASSERT_TRUE(manager_->ShowEmailDetails(mail.get()));

    shot.call = [&] { Screenshot(control().Newest("Whois"), "whois" + suffix); };
    // The braces copy shot into the script, so it can be given a new function for the next window
    // without touching the script before.
    control().SetModalScript({shot, Step(ModalStep::Kind::kPress, "ok")});
    ASSERT_TRUE(manager_->ShowWhois(L"a.example"));

    shot.call = [&] { Screenshot(control().Newest("Statistics"), "statistics" + suffix); };
    control().SetModalScript({shot, Step(ModalStep::Kind::kPress, "ok")});
    ASSERT_TRUE(manager_->ShowStatistics(2));

    (void)manager_->CloseWindows(false);
    // The message and the summary with the texts the core gives them.
    ASSERT_TRUE(manager_->ShowMessage(LoadReportText(&resources_, IDS_KIND_INFORMATION).get(),
                                      LoadReportText(&resources_, IDS_MAIL_NOT_CHECKED_YET).get(),
                                      0, 0));
    Screenshot(control().Newest("MessageWindow"), "message" + suffix);
    (void)manager_->CloseWindows(false);

    RunSummary summary;
    summary.headline = ReplaceNumber(LoadReportText(&resources_, IDS_SUMMARY_HEADLINE).get(), 3, 255);
    summary.closeText = LoadReportText(&resources_, IDS_CLOSE_WINDOW);
    summary.note = LoadReportText(&resources_, IDS_SUMMARY_NOTE);
    const uint32_t labels[4] = {IDS_SUMMARY_NOT_PHISHING, IDS_SUMMARY_MANUAL,
                                IDS_SUMMARY_POSSIBLY_PHISHING, IDS_SUMMARY_PHISHING};
    // They add up to 1 + 0 + 1 + 1 = 3, the number put into the headline above.
    const uint32_t counts[4] = {1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      // Count and label share the index, so both arrays have to keep the same order.
      summary.counts[i] = counts[i];
      summary.labels[i] = LoadReportText(&resources_, labels[i]);
    }
    summary.errorLabel = LoadReportText(&resources_, IDS_SUMMARY_ERRORS);
    // The summary comes last because it refuses messages and status reports while shown; it is
    // closed before the next language starts.
    ASSERT_TRUE(manager_->ShowSummary(&summary, 0));
    Screenshot(control().Newest("RunSummary"), "run-summary" + suffix);
    (void)manager_->CloseWindows(true);
  }
}

}  // namespace
}  // namespace report_test
}  // namespace windows

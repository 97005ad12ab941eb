// The scriptable methods as the script side calls them: error codes, checks (queued, cached,
// refused), the status report, selections and the 2000 ms report, texts, the Phishing folder,
// the modal windows, stopping, and the component released inside its own calls.
#include <gtest/gtest.h>

#include "foundation/messages/error_report.h"
#include "foundation/settings/settings.h"
#include "host/plugin_core/host_command.h"
#include "host/thunderbird/extension_module.h"
#include "host/thunderbird/observer_topics.h"
#include "mail/mail_item/thunderbird_mail.h"
#include "tests/host/thunderbird/extension_fixture.h"
#include "tests/support/report_library/log_format.h"
#include "tests/support/whois_library/whois_stand_in_control.h"

namespace host {
namespace testing {
namespace {

using Extension = BaitwardThunderbirdExtension;

// The settings window runs its own loop until it is closed: a thread timer inside that loop
// closes it, and tells whether it was seen open with the main window disabled.
HWND g_settings_main_window = nullptr;
// Written by the timer callback and read by the test once ShowSettings has returned. Both happen
// on the test's thread, so no lock is needed.
bool g_settings_seen_disabled = false;
// The timer repeats, so a tick that comes before the settings window exists just returns and a
// later one tries again.
void CALLBACK CloseSettingsWindow(HWND, UINT, UINT_PTR, DWORD) {
  HWND settings = FindWindowW(L"Baitward.OutlookAddin.SettingsWindow", nullptr);
  // FindWindowW looks through the whole desktop. The thread check keeps the test from closing a
  // window of the same class that belongs to another thread or process.
  if (settings == nullptr || GetWindowThreadProcessId(settings, nullptr) != GetCurrentThreadId())
    return;
  // Read before the close is posted, because the main window is enabled again once the settings
  // window ends.
  g_settings_seen_disabled = !IsWindowEnabled(g_settings_main_window);
  PostMessageW(settings, WM_CLOSE, 0, 0);
}

// SetUp leaves a component that is made but not attached; tests that need the attached state call
// AttachComponent themselves. The helpers build headers and body from an id, so the same id in two
// calls gives the same Message-ID.
class ExtensionMethodsTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    MakeComponent();
  }
  // The last message window the core showed, as the library logged it: "kind text title".
  std::string LastMessage() {
    const auto calls = LibraryCalls("MessageWindow", "Show");
    if (calls.empty()) return "";
    // " Show " is six characters long, so at + 6 is where the kind begins.
    const size_t at = calls.back().find(" Show ");
    return calls.back().substr(at + 6);
  }
  // The log has the text before the title, the reverse of the parameters here: Message(420, 109,
  // 1) gives 1, then the quoted text 109, then the quoted title 420.
  std::string Message(uint32_t title, uint32_t text, int kind) {
    return std::to_string(kind) + " " + quorvane_stand_in::Quote(LoadTextOf(text)) + " " +
           quorvane_stand_in::Quote(LoadTextOf(title));
  }
  // Headers and body end with this call, while a report armed by the selection opens about 2000 ms
  // later, so that report cannot be read from these buffers.
  void Select(const std::string& id, uint32_t errorCode = 0) {
    const std::string headers = MailHeaders(id);
    const std::string body = MailBody();
    component_->OnMailSelected(headers.c_str(), body.c_str(), "sender", "subject", errorCode);
  }
  // The hosts go into the mail's body; the stop test passes one to lead the worker to a WHOIS
  // query for its domain.
  void Check(const std::string& id, int32_t key = 1, std::vector<std::string> hosts = {}) {
    const std::string headers = MailHeaders(id);
    const std::string body = MailBody(hosts);
    component_->Button_checkForPhishing_OnClick(headers.c_str(), body.c_str(), "sender",
                                                "subject", key, 0);
  }
  void Status(const std::string& id) {
    const std::string headers = MailHeaders(id);
    const std::string body = MailBody();
    component_->ShowMailStatus(headers.c_str(), body.c_str(), "sender", "subject", 0);
  }
};

TEST_F(ExtensionMethodsTest, ErrorCodesSelectTheirReports) {
  // errorCode is what the script side passes in, reportCode the number whose text must appear.
  // Code 2 gives report 4115, for example, while 7 is past the last mapped code and falls back to
  // report 1.
  struct Case {
    const char* what;
    uint32_t errorCode;
    int reportCode;
  } cases[] = {
      {"error without details", 1, 1},    {"no email selected", 2, 4115},
      {"no folder selected", 3, 4114},    {"folder kind not supported", 4, 4117},
      {"no email header", 5, 19},         {"several mails", 6, 4116},
      {"above the table counts as 1", 7, 1},
  };
  // Headers and body are usable in every case, so the report can come from the error code alone.
  const std::string headers = MailHeaders("err@x");
  const std::string body = MailBody();
  for (const Case& c : cases) {
    // Cleared for each code, so that boxes_[0] belongs to the check and boxes_[1] to the status
    // call.
    boxes_.clear();
    component_->Button_checkForPhishing_OnClick(headers.c_str(), body.c_str(), "", "", 1,
                                                c.errorCode);
    component_->ShowMailStatus(headers.c_str(), body.c_str(), "", "", c.errorCode);
    // An ASSERT, since the lines below index both boxes and would read past the end if one were
    // missing.
    ASSERT_EQ(2u, boxes_.size()) << c.what;
    EXPECT_EQ(ErrorReportText(c.reportCode, base::kOperationCheckMail), boxes_[0]) << c.what;
    EXPECT_EQ(ErrorReportText(c.reportCode, base::kOperationShowStatus), boxes_[1]) << c.what;
    // Two empty texts would compare equal above, so a report without text has to be caught here.
    EXPECT_FALSE(boxes_[0].empty()) << c.what;
  }
  EXPECT_TRUE(observers_.Topics().empty()) << "no check, no status";
}

TEST_F(ExtensionMethodsTest, CheckOfMailThatCannotBeFilledWarns) {
  struct Case {
    const char* what;
    const char* headers;
    const char* body;
  } cases[] = {{"no body", "Message-ID: <a@b>", nullptr},
               {"no headers", nullptr, "<html>x</html>"},
               {"empty body", "Message-ID: <a@b>", ""}};
  for (const Case& c : cases) {
    // A status report on screen, which the report windows' close hides.
    ASSERT_NO_FATAL_FAILURE(ShowStatusReport());
    // Cleared once the status report is up, so that the Hide counted below is the one the check
    // causes.
    Library().ClearLog();
    component_->Button_checkForPhishing_OnClick(c.headers, c.body, nullptr, nullptr, 1, 0);
    EXPECT_EQ(Message(420, 109, 1), LastMessage()) << c.what;
    EXPECT_EQ(1u, LibraryCalls("StatusReport", "Hide").size()) << c.what;
    EXPECT_TRUE(IsShown("MessageWindow")) << c.what << ": closed before the warning, not after";
    EXPECT_EQ(0u, component_->GetMailsInRun()) << c.what;
  }
  EXPECT_TRUE(observers_.Topics().empty());
}

TEST_F(ExtensionMethodsTest, QueuedCheckShowsBeingCheckedThenTheFailure) {
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  Select("queued@x");
  // Selecting an unchecked mail already sends a 6 for the button. Left in the record, it would
  // come before the 5 expected below.
  observers_.Clear();
  Check("queued@x", 12);
  // No web service answers: the check fails, and the awaited mail's button goes back to 6.
  EXPECT_EQ(std::vector<std::wstring>{L"5"}, TopicData(kTopicChangeStatusButton));
  EXPECT_EQ(std::vector<std::wstring>{L"1"}, TopicData(kTopicSetStopButton));
  ASSERT_NE(nullptr, component_->GetShownMail());
  EXPECT_EQ(mail::kRatingBeingChecked, component_->GetShownMail()->GetRating());
  // The stop button gets 1 when the check is queued and 0 when the run ends, so a second entry
  // marks the end of the run.
  ASSERT_TRUE(PumpUntil([&] { return TopicData(kTopicSetStopButton).size() == 2; }, 20000));
  // The whole list is compared, which also rules out a repeated 5 or a second 6.
  EXPECT_EQ((std::vector<std::wstring>{L"5", L"6"}), TopicData(kTopicChangeStatusButton));
  EXPECT_EQ((std::vector<std::wstring>{L"1", L"0"}), TopicData(kTopicSetStopButton));
  EXPECT_EQ(1u, LibraryCalls("RunSummary", "Show").size()) << "a failed check ends in the summary";
}

// A mail with a stored rating is answered inside the call itself. Nothing is pumped here, and no
// button topic goes out because no run starts.
TEST_F(ExtensionMethodsTest, CachedMailOpensItsStatusReportAtOnce) {
  SeedCachedMail("cached@x", 0);
  Check("cached@x");
  EXPECT_EQ(1, StatusReportFills());
  EXPECT_TRUE(IsShown("StatusReport"));
  ASSERT_NE(nullptr, component_->GetDetailsMail());
  EXPECT_STREQ("<cached@x>", component_->GetDetailsMail()->GetMessageId());
  EXPECT_EQ(0u, component_->GetMailsInRun()) << "nothing queued";
  EXPECT_TRUE(observers_.Topics().empty());

  // A status report that fails.
  Library().SetFault("StatusReport.BeginUpdate", quorvane_stand_in::Fault::kThrow);
  // The first check left its mail here. With that gone, a null at the end shows that the failed
  // report left no details mail behind.
  component_->SetDetailsMail(nullptr);
  Check("cached@x");
  Library().ClearFaults();
  // The log was not cleared in between, so 2 is the first report plus the one that threw: a fill
  // counts from its start, not from its success.
  EXPECT_EQ(2, StatusReportFills());
  EXPECT_EQ(ErrorReportText(33, base::kOperationCheckMail), boxes_.back());
  EXPECT_EQ(nullptr, component_->GetDetailsMail());
}

// The steps build on each other: no selection yet, then a selected mail without a rating, then a
// queued one. Moving a step would change the message expected from the next.
TEST_F(ExtensionMethodsTest, StatusOfTheSelectedMail) {
  Status("none@x");
  EXPECT_EQ(Message(420, 109, 1), LastMessage()) << "before any selection";
  Select("unchecked@x");
  Status("unchecked@x");
  EXPECT_EQ(Message(422, 112, 0), LastMessage()) << "selected, not checked";
  component_->ShowMailStatus(nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(Message(422, 112, 0), LastMessage()) << "no headers: nothing to fill";

  Check("busy@x");  // queued: the shown mail is being checked until the worker's answer
  // Nothing is pumped between the check and this call, so the worker's answer has not been handled
  // yet and the mail still counts as being checked.
  Status("busy@x");
  EXPECT_EQ(Message(231, 111, 2), LastMessage());
}

// The rating comes from the headers given, not from the mail whose selection came last.
TEST_F(ExtensionMethodsTest, StatusLooksUpTheRatingOfTheMailItWasGiven) {
  // The two ratings differ, so using the selected mail's 0 for the other mail would show up in the
  // rating compared below.
  SeedCachedMail("clean@x", 0);
  SeedCachedMail("phish@x", 1);
  Select("clean@x");
  // A selection sets the button but does not make the mail the shown one. The status call does
  // that, so what is read afterwards comes from it.
  ASSERT_EQ(nullptr, component_->GetShownMail());
  Status("phish@x");
  ASSERT_NE(nullptr, component_->GetShownMail());
  EXPECT_STREQ("<phish@x>", component_->GetShownMail()->GetMessageId());
  EXPECT_EQ(mail::kRatingPhishing, component_->GetShownMail()->GetRating());
  EXPECT_EQ(1, StatusReportFills());
  EXPECT_TRUE(IsShown("StatusReport"));
}

TEST_F(ExtensionMethodsTest, SelectionSetsTheButtonAndArmsTheReportWhenDue) {
  SeedCachedMail("one@x", 1);
  SeedCachedMail("two@x", 2);
  // The cases run in this order on one component without pumping. The third arms the timer and the
  // fourth expects none, so a new selection must also drop the timer of the one before.
  struct Case {
    const char* what;
    std::string id;
    uint32_t errorCode;
    // The setting that opens a report every time. Rating 1 arms the timer without it, rating 2
    // only with it.
    bool always;
    const wchar_t* status;
    bool armed;
  } cases[] = {
      {"an error", "one@x", 6, false, L"6", false},
      {"unchecked", "none@x", 0, false, L"6", false},
      {"Phishing", "one@x", 0, false, L"1", true},
      {"possibly, report only once", "two@x", 0, false, L"2", false},
      {"possibly, report every time", "two@x", 0, true, L"2", true},
  };
  for (const Case& c : cases) {
    base::GlobalSettings().SetLinkPanelDisplayAlways(c.always);
    observers_.Clear();
    boxes_.clear();
    Select(c.id, c.errorCode);
    EXPECT_EQ(std::vector<std::wstring>{c.status}, TopicData(kTopicChangeStatusButton)) << c.what;
    EXPECT_EQ(c.armed, component_->GetSelectionTimerId() != 0) << c.what;
    // The headers must be kept exactly when the timer is armed, since the delayed report has to
    // know which mail it is for.
    EXPECT_EQ(c.armed, component_->GetPendingHeaders() != nullptr) << c.what;
    EXPECT_TRUE(boxes_.empty()) << c.what;
  }
  // The settings object is global and the last case left this on, so it is put back before the
  // steps below.
  base::GlobalSettings().SetLinkPanelDisplayAlways(false);
  observers_.Clear();
  component_->OnMailSelected("Message-ID: <a@b>", nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(std::vector<std::wstring>{L"6"}, TopicData(kTopicChangeStatusButton)) << "no body";

  // StatusReportFills counts from the log, so the wait below has to start from an empty one.
  Library().ClearLog();
  Select("one@x");
  // The clock is read after the timer was armed, and GetTickCount64 advances in steps of some 10
  // to 16 ms, so a full 2000 ms wait may measure slightly less. The limit of 1900 leaves room for
  // that.
  const ULONGLONG start = GetTickCount64();
  ASSERT_TRUE(PumpUntil([&] { return StatusReportFills() > 0; }, 6000));
  EXPECT_GE(GetTickCount64() - start, 1900u) << "the report waits 2000 ms";
  // The timer works once: it must be gone after firing, or the same report would open again 2000
  // ms later.
  EXPECT_EQ(0u, component_->GetSelectionTimerId());
  ASSERT_NE(nullptr, component_->GetDetailsMail());
  EXPECT_STREQ("<one@x>", component_->GetDetailsMail()->GetMessageId());
  EXPECT_STREQ("sender", component_->GetPendingSender());
}

// A selection's mail that got a result of its own before the timer fired: that rating counts.
TEST_F(ExtensionMethodsTest, SelectionTimerUsesTheShownMailsOwnRating) {
  SeedCachedMail("own@x", 1);
  // The stored rating of 1 arms the timer in both cases, and the shown mail then decides. Rating 0
  // is a result and gets reported; rating 5 means that no result exists yet, so no report opens.
  struct Case {
    const char* what;
    mail::MailRating shownRating;
    bool reported;
  } cases[] = {{"rated meanwhile", 0, true}, {"still being checked", 5, false}};
  for (const Case& c : cases) {
    Library().ClearLog();
    Select("own@x");
    ASSERT_NE(0u, component_->GetSelectionTimerId()) << c.what;
    // Built by hand with the Message-ID of the selected mail, which is how the timer can recognise
    // it as the same one.
    auto* shown = new mail::ThunderbirdMail();
    ASSERT_TRUE(shown->Fill(MailHeaders("own@x").c_str(), MailBody().c_str(), nullptr, nullptr, -1));
    shown->SetRating(c.shownRating);
    component_->SetShownMail(shown);
    // The test gives up its own reference here and uses the pointer afterwards just as an address
    // to compare.
    shown->Release();
    // Waits for the timer to go rather than for a report, because the second case ends without
    // one.
    ASSERT_TRUE(PumpUntil([&] { return component_->GetSelectionTimerId() == 0; }, 6000)) << c.what;
    EXPECT_EQ(c.reported ? 1 : 0, StatusReportFills()) << c.what;
    EXPECT_EQ(c.reported ? shown : nullptr, component_->GetDetailsMail()) << c.what;
    // Taken away so that this mail, which has the same Message-ID, plays no part in the next case.
    component_->SetShownMail(nullptr);
  }
}

TEST_F(ExtensionMethodsTest, MessageIdOfHeadersWithoutOne) {
  const std::string headers = MailHeaders("");
  const std::string id = Extension::GetMessageId(headers.c_str());
  // 32 hexadecimal digits between two angle brackets: 1 + 32 + 1 = 34. An ASSERT, because front()
  // and back() need a string that is not empty.
  ASSERT_EQ(34u, id.size());
  EXPECT_EQ('<', id.front());
  EXPECT_EQ('>', id.back());
  EXPECT_EQ(std::string::npos, id.substr(1, 32).find_first_not_of("0123456789abcdef"));
  // One more header line gives another id, so the id depends on the header text and is not a fixed
  // filler.
  EXPECT_NE(id, Extension::GetMessageId((headers + "\r\nX-Other: 1").c_str()));
  EXPECT_EQ("<given@x>", Extension::GetMessageId(MailHeaders("given@x").c_str()));

  // The awaited Message-ID is the one the checked mail gets.
  auto* mail = new mail::ThunderbirdMail();
  ASSERT_TRUE(mail->Fill(headers.c_str(), MailBody().c_str(), nullptr, nullptr, 1));
  // The same headers must give the same id on both paths. Otherwise the component would wait for a
  // mail whose result arrives under another id.
  EXPECT_STREQ(id.c_str(), mail->GetMessageId());
  mail->Release();
  // This form hands out an array that the caller owns and has to free with delete[].
  char* copy = nullptr;
  EXPECT_TRUE(Extension::GetMessageId(headers.c_str(), &copy));
  EXPECT_STREQ(id.c_str(), copy);
  delete[] copy;
}

TEST_F(ExtensionMethodsTest, ResourceStringsGoOutWithTheirIds) {
  component_->LoadResourceString(1102);
  // An id without a text is still answered, with the id, the underscore and nothing after it, so
  // the script side is not left waiting.
  component_->LoadResourceString(65000);
  const std::vector<std::wstring> data = TopicData(kTopicResourceLoaded);
  ASSERT_EQ(2u, data.size());
  // The number before the underscore tells the script side which request the text belongs to.
  EXPECT_EQ(L"1102_" + LoadTextOf(1102), data[0]);
  EXPECT_NE(std::wstring::npos, data[0].find(L"%u")) << "the placeholder stays";
  EXPECT_EQ(L"65000_", data[1]);
}

TEST_F(ExtensionMethodsTest, EmptyingThePhishingFolderAsksFirst) {
  // The first two cases answer yes although no question is due. If one were asked by mistake, the
  // folder would be emptied and the last check of the loop would fail.
  struct Case {
    const char* what;
    int32_t count;
    int answer;
    bool asked;
    bool emptied;
  } cases[] = {
      {"already empty", 0, IDYES, false, false},
      {"negative", -2, IDYES, false, false},
      {"declined", 3, IDNO, true, false},
      {"emptied", 3, IDYES, true, true},
  };
  for (const Case& c : cases) {
    observers_.Clear();
    boxes_.clear();
    // What the script side will answer when asked for the count. The component keeps it as it
    // came: -2 is read back as -2 and still treated as empty.
    folder_count_ = c.count;
    box_answer_ = c.answer;
    component_->EmptyPhishingFolder();
    EXPECT_EQ(1u, observers_.CountOf(kTopicGetPhishingCount)) << c.what;
    EXPECT_EQ(c.count, component_->GetPhishingFolderCount()) << c.what;
    // One box in every case: either the question or the notice that there is nothing to empty.
    ASSERT_EQ(1u, boxes_.size()) << c.what;
    if (c.asked)
      EXPECT_NE(std::wstring::npos, boxes_[0].find(LoadTextOf(428))) << c.what;
    else
      EXPECT_EQ(ErrorReportText(8209, base::kOperationOther), boxes_[0]) << c.what;
    EXPECT_EQ(c.emptied ? 1u : 0u, observers_.CountOf(kTopicEmptyPhishingFolder)) << c.what;
  }
}

TEST_F(ExtensionMethodsTest, ModalWindowsDisableTheMainWindowAndGiveItBack) {
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  bool disabledInside = false;
  // The folder count the statistics window read from its data.
  auto folderCount = [this] {
    for (const std::string& line : LibraryCalls("Statistics", "source")) {
      const size_t at = line.find(" GetPhishingFolderCount -> ");
      // The text searched for is 27 characters long, so what remains of the line is the number.
      if (at != std::string::npos) return line.substr(at + 27);
    }
    // No number can equal this, so a window that never asked for the count fails the comparison.
    return std::string("none");
  };
  // Handed over by address, so it has to outlive the time it is on screen. It is declared outside
  // the loop, and each round ends by taking it down with a null.
  windows::RunSummary summary;
  for (int32_t count : {-5, 4}) {
    folder_count_ = count;
    // A status report and a run summary on screen: the report windows' close hides the one
    // and leaves the other.
    ASSERT_NO_FATAL_FAILURE(ShowStatusReport());
    ASSERT_TRUE(Reports().ShowSummary(&summary, 0));
    Library().ClearLog();
    // Reset each round, so that a true left from the first cannot pass for the second.
    disabledInside = false;
    // The steps run inside RunModal: the first looks at the main window while the statistics
    // window is open, the second presses ok so that ShowStatistics can return.
    Library().SetModalScript(
        {ModalCall([&] { disabledInside = !IsWindowEnabled(main_window_); }), ModalPress("ok")});
    component_->ShowStatistics();
    ASSERT_EQ(1u, LibraryCalls("Statistics", "RunModal").size());
    // A negative count is not passed on to the window: -5 is read as 0, while 4 stays 4.
    EXPECT_EQ(std::to_string(count > 0 ? count : 0), folderCount());
    EXPECT_TRUE(disabledInside);
    EXPECT_TRUE(IsWindowEnabled(main_window_));
    EXPECT_EQ(1u, LibraryCalls("StatusReport", "Hide").size()) << "the report windows closed";
    EXPECT_TRUE(LibraryCalls("RunSummary", "Close").empty()) << "but not the summary";
    EXPECT_TRUE(Reports().IsSummaryShown());
    (void)Reports().ShowSummary(nullptr, 0);  // the summary goes, moving nothing
  }
  // The throw comes while the main window is disabled. If it were not enabled on this path too,
  // the mail client would take no more input.
  Library().SetFault("Statistics.RunModal", quorvane_stand_in::Fault::kThrow);
  component_->ShowStatistics();
  Library().ClearFaults();
  EXPECT_TRUE(IsWindowEnabled(main_window_)) << "after a throw too";
  ASSERT_NO_FATAL_FAILURE(ShowStatusReport());
  Library().ClearLog();
  g_settings_main_window = main_window_;
  g_settings_seen_disabled = false;
  // Without a window the timer belongs to this thread, and its callback runs when a loop
  // dispatches the message. The settings window's own loop does that, since ShowSettings does not
  // return before the window closes. Windows picks the id, which KillTimer needs.
  const UINT_PTR closer = SetTimer(nullptr, 0, 50, &CloseSettingsWindow);
  component_->ShowSettings();
  KillTimer(nullptr, closer);
  EXPECT_TRUE(g_settings_seen_disabled) << "the settings window opened over the disabled window";
  EXPECT_TRUE(IsWindowEnabled(main_window_));
  EXPECT_EQ(1u, LibraryCalls("StatusReport", "Hide").size()) << "the report windows closed";
}

// Stopping drops the queued mails; when the awaited one was among them, its button must not
// stay at "being checked".
TEST_F(ExtensionMethodsTest, StopReleasesTheAwaitedMailThatWasDropped) {
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  auto whois = whois_stand_in::WhoisStandIn::FindLoaded();
  ASSERT_TRUE(whois.IsLoaded());
  // The scripted query stays blocked until ReleaseBlocked. That holds the worker on the first mail
  // and keeps the second one in the queue.
  whois.SetScript("example.com|answer|block\n");
  // A stored verdict without its domains: the worker goes to the blocked WHOIS query.
  ASSERT_EQ(storage::kCacheDone,
            component_->GetCheckEngine().AddInfo("<first@x>", base::RefStringA("x", 1), "2"));
  Check("first@x", 1, {"www.example.com"});
  // Once the query has arrived, the worker has surely taken the first mail. Stopping sooner could
  // drop that one from the queue as well.
  ASSERT_TRUE(PumpUntil([&] { return whois.QueryCount("example.com") > 0; }, 30000));
  Select("second@x");
  Check("second@x", 2);
  ASSERT_NE(nullptr, component_->GetShownMail());
  // Removes the topics of the two checks, so that what follows comes from stopping.
  observers_.Clear();

  component_->StopChecking();
  // Checked without pumping, while the worker is still blocked: the button is released by
  // StopChecking itself, not by a result arriving later.
  EXPECT_EQ(std::vector<std::wstring>{L"6"}, TopicData(kTopicChangeStatusButton));
  EXPECT_EQ(nullptr, component_->GetShownMail()) << "the dropped mail is no longer shown";
  EXPECT_EQ(Message(422, 124, 0), LastMessage());
  // Stopping does not interrupt the mail in work. The run ends, and the stop button goes to 0,
  // after this query has returned.
  whois.ReleaseBlocked();
  ASSERT_TRUE(PumpUntil([&] { return TopicData(kTopicSetStopButton).size() == 1; }, 20000));
  EXPECT_EQ(std::vector<std::wstring>{L"0"}, TopicData(kTopicSetStopButton));
}

// The last reference goes inside the component's own call: destruction waits for it to end.
TEST_F(ExtensionMethodsTest, ReleasedInsideItsOwnCallGoesAfterIt) {
  bool aliveInside = false;
  bool refusedInside = false;
  // EmptyPhishingFolder asks for the count halfway through, so the last reference can be dropped
  // here while the method is still running.
  observers_.on_topic = [&](const TopicRecord& record) {
    if (record.topic != kTopicGetPhishingCount || !component_) return;
    Extension* component = component_;
    // The fixture's pointer goes together with the reference it stood for. It also makes the
    // condition above false, so the release happens once.
    component_ = nullptr;
    EXPECT_EQ(0u, component->Release());
    aliveInside = Extension::GetInstance() == component && component->IsDestroyPending();
    void* again = nullptr;
    refusedInside = CreateExtensionInstance(nullptr, IThunderbirdExtension::kIID, &again) ==
                    NS_ERROR_FAILURE && again == nullptr;
    // The count of 0 sends the method down its nothing-to-empty path, so it goes on using the
    // component after the release.
    component->SetPhishingCount(0);  // the script side still answers
  };
  Extension* component = component_;
  component->EmptyPhishingFolder();
  EXPECT_TRUE(aliveInside);
  EXPECT_TRUE(refusedInside) << "a component whose count reached 0 is not handed out";
  EXPECT_EQ(nullptr, Extension::GetInstance()) << "destroyed when the method ended";
  EXPECT_EQ(0u, observers_.CountOf(kTopicEmptyPhishingFolder));
}

// Inside one of the core's report commands only: a timer destroys it once that has ended.
TEST_F(ExtensionMethodsTest, ReleasedInsideAReportCommandGoesAfterIt) {
  ASSERT_NO_FATAL_FAILURE(AttachComponent());
  SeedCachedMail("details@x", 0);
  // The stored rating makes this check leave its mail as the details mail, which ShowEmailDetails
  // then works on.
  Check("details@x");
  ASSERT_NE(nullptr, component_->GetDetailsMail());
  Extension* component = component_;
  bool aliveInside = false;
  // Inside the details window's own loop over the status report, then its close button.
  Library().SetModalScript({ModalCall([&] {
                              component_ = nullptr;
                              component->Release();
                              aliveInside = Extension::GetInstance() == component;
                            }),
                            ModalPress("close")});
  // The count reaches 0 inside the window's loop, yet the command must still run to its end and
  // return true, so the object has to last that long.
  EXPECT_TRUE(component->ShowEmailDetails());
  EXPECT_EQ(1u, LibraryCalls("EmailDetails", "RunModal").size());
  EXPECT_TRUE(aliveInside);
  // Nothing is pumped between the command's return and this line, so the timer cannot have fired
  // yet.
  EXPECT_EQ(component, Extension::GetInstance()) << "still there right after the command";
  EXPECT_TRUE(PumpUntil([] { return Extension::GetInstance() == nullptr; }, 5000));
}

}  // namespace
}  // namespace testing
}  // namespace host

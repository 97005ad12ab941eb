// The stand-in report library as the component meets it: the slots of the header's classes,
// the lifecycle rules of its windows, what it records of each call, the breaches it reports
// and the levers of its control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ui_testing/pump.h"
#include "tests/windows/reports/report_library_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace quorvane_stand_in {
namespace testing {

namespace {

using namespace windows;

// The vtable slot of a virtual member function: the Itanium ABI stores 1 + the slot's byte
// offset in the pointer's first word.
template <typename Member>
int SlotOf(Member member) {
  // The two words of such a pointer: the function part and the adjustment of this. For slot 2 with
  // 8-byte pointers the first word is 1 + 16 = 17, and (17 - 1) / 8 gives 2 back.
  struct Raw {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  } raw;
  // Fails the build with a compiler whose member-function pointers have another size, where the
  // arithmetic below would mean nothing.
  static_assert(sizeof(Member) == sizeof(Raw), "an Itanium member-function pointer");
  std::memcpy(&raw, &member, sizeof(raw));
  return static_cast<int>((raw.pointer - 1) / sizeof(void*));
}

// Callers reach the library's objects through vtable slots, so the order of the virtual functions
// in the header is a binary contract. Adding, removing or moving one shifts those declared after
// it, and calls would then land in the wrong function without a compile error. The table checks
// sample slots along each class, which reveals such a shift.
TEST(ReportLibraryLayoutTest, SlotsAreTheLibrarysTablePlaces) {
  struct Case {
    const char* what;
    int slot;
    int expected;
  };
  // The "place" numbers in the names are not slots. In the status report two slots come before
  // place 1, so place n is slot n + 1 (place 29 is slot 30); in the details content place 1 is
  // slot 0, so place n is slot n - 1.
  const Case cases[] = {
      {"factory Release", SlotOf(&ReportFactory::Release), 1},
      {"factory SetEventSink", SlotOf(&ReportFactory::SetEventSink), 2},
      {"factory CreateStatusReport", SlotOf(&ReportFactory::CreateStatusReport), 3},
      {"factory CreateWhois", SlotOf(&ReportFactory::CreateWhois), 8},
      {"status Release", SlotOf(&StatusReportWindow::Release), 1},
      {"status place 1 SetCategory", SlotOf(&StatusReportWindow::SetCategory), 2},
      {"status place 5 SetCloseTip", SlotOf(&StatusReportWindow::SetCloseTip), 6},
      {"status place 7 SetFromLabel", SlotOf(&StatusReportWindow::SetFromLabel), 8},
      {"status place 14 SetTypeNames", SlotOf(&StatusReportWindow::SetTypeNames), 15},
      {"status place 29 AddDomainRow", SlotOf(&StatusReportWindow::AddDomainRow), 30},
      {"status place 30 AddLinkRow", SlotOf(&StatusReportWindow::AddLinkRow), 31},
      {"status place 36 SetRatingImage", SlotOf(&StatusReportWindow::SetRatingImage), 37},
      {"status place 40 SetOkTip", SlotOf(&StatusReportWindow::SetOkTip), 41},
      {"status Show", SlotOf(&StatusReportWindow::Show), 43},
      {"status Hide", SlotOf(&StatusReportWindow::Hide), 44},
      {"status Enable", SlotOf(&StatusReportWindow::Enable), 45},
      {"status EndUpdate", SlotOf(&StatusReportWindow::EndUpdate), 47},
      {"message Show", SlotOf(&MessageWindow::Show), 3},
      {"message IsClosed", SlotOf(&MessageWindow::IsClosed), 5},
      {"summary SetCloseText", SlotOf(&RunSummaryWindow::SetCloseText), 2},
      {"summary IsClosed", SlotOf(&RunSummaryWindow::IsClosed), 9},
      {"details RunModal", SlotOf(&EmailDetailsWindow::RunModal), 0},
      {"details Release", SlotOf(&EmailDetailsWindow::Release), 3},
      {"details GetContent", SlotOf(&EmailDetailsWindow::GetContent), 5},
      {"details SetEventSink", SlotOf(&EmailDetailsWindow::SetEventSink), 6},
      {"content place 1 SetTitle", SlotOf(&EmailDetailsContent::SetTitle), 0},
      {"content place 11 SetColumnTitles", SlotOf(&EmailDetailsContent::SetColumnTitles), 10},
      {"content place 25 AddLinkRow", SlotOf(&EmailDetailsContent::AddLinkRow), 24},
      {"content place 29 AddDomainRow", SlotOf(&EmailDetailsContent::AddDomainRow), 28},
      {"whois Release", SlotOf(&WhoisWindow::Release), 2},
      {"whois SetOk", SlotOf(&WhoisWindow::SetOk), 10},
      {"whois SetEventSink", SlotOf(&WhoisWindow::SetEventSink), 21},
      {"statistics SetData", SlotOf(&StatisticsWindow::SetData), 2},
      {"statistics SetEventSink", SlotOf(&StatisticsWindow::SetEventSink), 4},
      {"events OnNotice2", SlotOf(&ReportEvents::OnNotice2), 2},
      {"events OnLinkClicked", SlotOf(&ReportEvents::OnLinkClicked), 4},
      {"events OnNotice9", SlotOf(&ReportEvents::OnNotice9), 9},
      {"events OnNotice11", SlotOf(&ReportEvents::OnNotice11), 11},
      {"events OnStatusReportClosing", SlotOf(&ReportEvents::OnStatusReportClosing), 13},
      {"details events OnWhoisRequested", SlotOf(&EmailDetailsEvents::OnWhoisRequested), 5},
      {"whois events OnCloseRequested", SlotOf(&WhoisEvents::OnCloseRequested), 2},
      {"statistics events OnHelp", SlotOf(&StatisticsEvents::OnHelp), 1},
      {"source GetText", SlotOf(&StatisticsSource::GetText), 4},
      {"source GetTopDomain", SlotOf(&StatisticsSource::GetTopDomain), 6},
  };
  for (const Case& c : cases) EXPECT_EQ(c.slot, c.expected) << c.what;
}

class ReportLibraryLifecycleTest : public ReportLibraryTest {};

// Follows one report through two closes by the user and one by Hide. The result of Enable tells
// whether the report is on screen, not whether it is enabled: it is false before Show, true for
// Enable(false) on a shown report, and false again after closing.
TEST_F(ReportLibraryLifecycleTest, StatusReportClosesOnlyThroughItsEventsAndCancel) {
  StatusReportWindow* report = Keep(factory_->CreateStatusReport());
  ASSERT_NE(report, nullptr);
  const std::string name = control().ObjectOf(report);
  EXPECT_FALSE(report->Enable(false)) << "not shown yet";
  report->Enable(true);
  report->Show();
  EXPECT_TRUE(report->Enable(false)) << "shown, now disabled";
  report->Enable(true);

  // The user's close asks first; a set cancel keeps the report open.
  sink_->cancelClosing = true;
  // A posted message is handled only while messages are pumped, so the events can't be checked
  // before PumpFor returns.
  PostMessageW(control().WindowOf(name), WM_CLOSE, 0, 0);
  ui::testing::PumpFor(100);
  // The closing event came alone. The sink had set the cancel flag through the pointer it was
  // given, so no closed event followed.
  EXPECT_THAT(sink_->events, ElementsAre("OnStatusReportClosing @" + name));
  EXPECT_TRUE(IsWindowVisible(control().WindowOf(name)));

  sink_->cancelClosing = false;
  // The sink collects events across steps; emptying it lets ElementsAre compare just this step.
  sink_->events.clear();
  PostMessageW(control().WindowOf(name), WM_CLOSE, 0, 0);
  ui::testing::PumpFor(100);
  EXPECT_THAT(sink_->events, ElementsAre("OnStatusReportClosing @" + name,
                                         "OnStatusReportClosed @" + name));
  EXPECT_FALSE(report->Enable(false)) << "hidden";

  // Hide raises the closed event before it returns, once per closing.
  report->Show();
  sink_->events.clear();
  // Nothing is pumped between Hide and the check, so the event must come from within the call.
  // Hide also raises no closing event: a close by the program can't be cancelled.
  report->Hide();
  EXPECT_THAT(sink_->events, ElementsAre("OnStatusReportClosed @" + name));
  report->Hide();
  EXPECT_EQ(sink_->events.size(), 1u) << "a hidden report raises nothing";
}

// Covers the two windows that tell their state through IsClosed. It is true before the first Show,
// false while the window is shown and true again once Close has returned, and the closed event
// arrives during Close itself.
TEST_F(ReportLibraryLifecycleTest, MessageAndSummaryRaiseClosedBeforeCloseReturns) {
  MessageWindow* message = Keep(factory_->CreateMessageWindow());
  RunSummaryWindow* summary = Keep(factory_->CreateRunSummary());
  ASSERT_NE(message, nullptr);
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(message->IsClosed(0)) << "never shown: no Close needed";
  EXPECT_TRUE(summary->IsClosed(0));
  message->Show(0, L"Text", L"Title");
  summary->Show();
  EXPECT_FALSE(message->IsClosed(0));
  EXPECT_FALSE(summary->IsClosed(0));

  message->Close();
  EXPECT_THAT(sink_->events, ElementsAre("OnMessageClosed @" + control().ObjectOf(message)));
  EXPECT_TRUE(message->IsClosed(0));
  summary->Close();
  // The message window's event is still in the list, so the summary's is looked up as the last
  // one; the size of 2 below counts both.
  EXPECT_EQ(sink_->events.back(), "OnSummaryClosed @" + control().ObjectOf(summary));
  EXPECT_TRUE(summary->IsClosed(0));
  message->Close();
  summary->Close();
  EXPECT_EQ(sink_->events.size(), 2u) << "closed windows raise nothing";

  // The user's OK closes the message window the same way.
  message->Show(1, L"Again", L"Warning!");
  sink_->events.clear();
  ASSERT_TRUE(control().FireEvent(control().ObjectOf(message), "close", L"", 0));
  EXPECT_THAT(sink_->events, ElementsAre("OnMessageClosed @" + control().ObjectOf(message)));
}

// RunModal returns only when its window has closed, so what happens inside the loop has to be
// arranged before the call: by a modal script that plays the user, and by the sink's action that
// plays the component.
TEST_F(ReportLibraryLifecycleTest, RunModalLoopsUntilItsWindowClosesAndPassesWmQuitOn) {
  EmailDetailsWindow* details = Keep(factory_->CreateEmailDetails());
  ASSERT_NE(details, nullptr);
  // A modal window has a sink of its own; the one given to the factory in SetUp is set separately.
  details->SetEventSink(sink_.get());
  // The close button only asks; the component's Close ends the loop.
  sink_->action = [details](const std::string& event, void*) {
    if (event == "OnCloseRequested") details->Close();
  };
  ModalStep press;
  press.kind = ModalStep::Kind::kPress;
  press.name = "close";
  control().SetModalScript({press});
  details->RunModal();
  const std::string name = control().ObjectOf(details);
  EXPECT_THAT(sink_->events, ElementsAre("OnCloseRequested @" + name, "OnClosed @" + name));
  MSG msg;
  // A WM_QUIT left in the queue would end the program's main loop after a mere dialog.
  // PeekMessageW returns at once, so an empty queue doesn't block the test.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "posts no WM_QUIT";

  // A WM_QUIT that reaches the loop closes the window and is posted again.
  WhoisWindow* whois = Keep(factory_->CreateWhois());
  whois->SetEventSink(sink_.get());
  sink_->events.clear();
  ModalStep quit;
  // Runs inside the modal loop. The exit code 7 serves as a mark: it must come back as wParam
  // below, which shows that the code is passed on along with the message.
  quit.call = [] { PostQuitMessage(7); };
  control().SetModalScript({quit});
  // The action set for the details window is still in place, but it reacts only to
  // OnCloseRequested, which this path doesn't raise.
  whois->RunModal();
  EXPECT_THAT(sink_->events, ElementsAre("OnClosed @" + control().ObjectOf(whois)));
  // PM_REMOVE also takes the message out of the queue, so that it can't end a later test's message
  // loop.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

class ReportLibraryRecordingTest : public ReportLibraryTest {};

// Sends texts, an image, name lists and rows to a report, then reads them back in two forms: Log
// lists the calls with their arguments, and Content describes what the window holds as a result.
TEST_F(ReportLibraryRecordingTest, LogCopiesTextsDecodesRowsAndDescribesPngs) {
  StatusReportWindow* report = Keep(factory_->CreateStatusReport());
  const std::string name = control().ObjectOf(report);
  wchar_t sender[] = L"Anna \u00C4rger <anna@example.com>";
  report->SetSender(sender);
  sender[0] = L'X';  // the library copied the text during the call
  // These nine bytes are the usual check input for CRC-32, with the known result cbf43926. They
  // are no PNG, so the log shows their length and checksum, while the content adds "undecodable".
  report->SetRatingImage("123456789", 9);
  const LinkTypeNames types = {L"<unknown>", L"Anchor", L"Area", L"Form"};
  report->SetTypeNames(&types);
  // The row counts are announced before the rows; a row beyond its count would be a breach, and
  // TearDown expects none here.
  report->SetDomainRowCount(3);
  report->SetLinkRowCount(1);
  // The braces set the unnamed fields to null or zero, which the log must show as null, not as
  // empty text.
  StatusDomainRow domain{};
  domain.name = L"example.com";
  domain.hasWhoisResponse = true;
  // The handle ties link rows to their domain row. Zero is not a valid handle.
  const uint32_t handle = report->AddDomainRow(&domain);
  EXPECT_NE(handle, 0u);
  // The quotation marks inside the address test the escaping: the log must write them as \" so
  // that the end of the text stays recognisable.
  StatusLinkRow link{L"Log in", L"https://example.com/\"a\"", kLinkDangerMarked, kLinkTypeAnchor,
                     kLinkTargetUnknown, kLinkContentText};
  report->AddLinkRow(handle, &link);

  const std::string log = control().Log();
  EXPECT_THAT(log, HasSubstr(name + " SetSender \"Anna \\u00C4rger <anna@example.com>\"\n"));
  EXPECT_THAT(log, HasSubstr(name + " SetRatingImage png(9,cbf43926)\n")) << "CRC-32 of 123456789";
  EXPECT_THAT(log, HasSubstr(name + " SetTypeNames [\"<unknown>\" \"Anchor\" \"Area\" \"Form\"]"));
  EXPECT_THAT(log, HasSubstr(name + " AddDomainRow {name=\"example.com\" countryCode=null "
                                    "flag=png(null,0) popularity=null ownerName=null "
                                    "ownerAddress=null hasWhoisResponse=1}\n"));
  // The constants appear as plain numbers: kLinkDangerMarked as 2, kLinkTypeAnchor as 1,
  // kLinkTargetUnknown as 0 and kLinkContentText as 1.
  EXPECT_THAT(log, HasSubstr(name + " AddLinkRow " + std::to_string(handle) +
                             " {text=\"Log in\" location=\"https://example.com/\\\"a\\\"\" "
                             "danger=2 type=1 target=0 content=1}\n"));
  // Lines carry their sequence numbers in order.
  EXPECT_EQ(log.compare(0, 2, "1 "), 0) << log;

  const std::string content = control().Content(name);
  EXPECT_THAT(content, HasSubstr("Sender: \"Anna \\u00C4rger <anna@example.com>\"\n"));
  EXPECT_THAT(content, HasSubstr("RatingImage: png(9,cbf43926) undecodable\n"));
  EXPECT_THAT(content, HasSubstr("domain " + std::to_string(handle) + ": {name=\"example.com\""));
  // The link is indented because it is listed under the domain row whose handle it was given.
  EXPECT_THAT(content, HasSubstr("  link: {text=\"Log in\""));
}

// Breaks one rule of the library per case and expects exactly one breach in return; one case shows
// that permitted nulls cause none. The cases release their windows themselves instead of using
// Keep, because the time of the Release is often the point, and an object left over would fail
// TearDown.
TEST_F(ReportLibraryRecordingTest, BreachesOfTheLibrarysRulesAreRecorded) {
  // Tells TearDown to accept breaches, which this test causes on purpose.
  expect_no_breaches_ = false;
  struct Case {
    const char* what;
    std::function<void(ReportFactory*)> act;
    const char* breach;  // nullptr: none
  };
  // The expected texts are parts of the breach. Those that name an object end at "#", because the
  // number after it depends on how many objects came before.
  const Case cases[] = {
      {"call after Release",
       [](ReportFactory* f) {
         // The released object still takes the call, so the mistake ends up as a recorded breach
         // that a test can read.
         StatusReportWindow* r = f->CreateStatusReport();
         r->Release();
         r->SetSender(L"late");
       },
       "call after Release: StatusReport#"},
      {"second Release",
       [](ReportFactory* f) {
         MessageWindow* m = f->CreateMessageWindow();
         m->Release();
         m->Release();
       },
       "second Release: MessageWindow#"},
      {"null text where one is due",
       [](ReportFactory* f) {
         StatusReportWindow* r = f->CreateStatusReport();
         r->SetHeadline(nullptr);
         r->Release();
       },
       "null text: StatusReport#"},
      {"null in a name list",
       [](ReportFactory* f) {
         // The list itself is valid and one entry in its middle is null, so the entries must be
         // checked one by one.
         StatusReportWindow* r = f->CreateStatusReport();
         const LinkContentNames names = {L"<unknown>", nullptr, L"Image"};
         r->SetContentNames(&names);
         r->Release();
       },
       "null name in list"},
      {"null column titles and row fields are allowed",
       [](ReportFactory* f) {
         // Here null is a permitted value: seven column titles and the fields of the zeroed row
         // are left empty without a breach.
         EmailDetailsWindow* d = f->CreateEmailDetails();
         EmailDetailsContent* c = d->GetContent();
         c->SetColumnTitles(L"Link", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
         DetailsDomainRow row{};
         const uint32_t h = c->AddDomainRow(&row);
         DetailsLinkRow link{h, nullptr, nullptr, 0, 0, 1};
         c->AddLinkRow(h, &link);
         d->Release();
       },
       nullptr},
      {"unknown row handle",
       [](ReportFactory* f) {
         // Both counts are announced first, so that the handle 77, which no AddDomainRow returned,
         // is the only rule broken.
         StatusReportWindow* r = f->CreateStatusReport();
         r->SetDomainRowCount(2);
         r->SetLinkRowCount(1);
         StatusLinkRow link{L"t", L"http://x.example/", 0, 0, 0, 0};
         r->AddLinkRow(77, &link);
         r->Release();
       },
       "unknown row handle 77"},
      {"a handle of the previous fill",
       [](ReportFactory* f) {
         // A new SetDomainRowCount starts a new fill and ends the handles of the previous one. The
         // old row had handle 1; the new row must get another number, or the link would silently
         // join the wrong domain. The colon in the expected text keeps 1 from matching 10 or 11.
         StatusReportWindow* r = f->CreateStatusReport();
         r->SetDomainRowCount(1);
         StatusDomainRow row{};
         row.name = L"old.example";
         const uint32_t old = r->AddDomainRow(&row);
         r->SetDomainRowCount(1);
         r->SetLinkRowCount(1);
         row.name = L"new.example";
         r->AddDomainRow(&row);
         StatusLinkRow link{L"t", L"http://old.example/", 0, 0, 0, 0};
         r->AddLinkRow(old, &link);
         r->Release();
       },
       "unknown row handle 1:"},
      {"more rows than announced, still taken",
       [](ReportFactory* f) {
         // The count is an announcement, not a limit: the second row is reported but still gets a
         // usable handle.
         StatusReportWindow* r = f->CreateStatusReport();
         r->SetDomainRowCount(1);
         StatusDomainRow row{};
         row.name = L"a.example";
         r->AddDomainRow(&row);
         EXPECT_NE(r->AddDomainRow(&row), 0u);
         r->Release();
       },
       "more domain rows than announced"},
      {"a placeholder slot",
       [](ReportFactory* f) {
         WhoisWindow* w = f->CreateWhois();
         w->Reserved15();
         w->Release();
       },
       "placeholder slot called: Whois#"},
      {"content used after its window's Release",
       [](ReportFactory* f) {
         // The content has no lifetime of its own. It ends with its window, and the breach names
         // the window, EmailDetails#.
         EmailDetailsWindow* d = f->CreateEmailDetails();
         EmailDetailsContent* c = d->GetContent();
         d->Release();
         c->SetTitle(L"late");
       },
       "call after Release: EmailDetails#"},
  };
  for (const Case& c : cases) {
    control().ClearBreaches();
    c.act(factory_);
    const std::vector<std::string> breaches = control().Breaches();
    if (c.breach == nullptr) {
      EXPECT_THAT(breaches, IsEmpty()) << c.what;
    } else {
      // Checks the count before breaches[0] is read, and shows that one mistake isn't reported
      // twice.
      ASSERT_EQ(breaches.size(), 1u) << c.what;
      EXPECT_THAT(breaches[0], HasSubstr(c.breach)) << c.what;
    }
  }
  control().ClearBreaches();
}

// Uses no fixture, since that would load the library itself, release its objects and expect none
// to be left. Here two objects are left alive on purpose, to see that the library reports them
// while it is being unloaded.
TEST(ReportLibraryUnloadTest, ObjectsAliveAtFreeLibraryAreReported) {
  // A copy of its own, so that this load is the only one and FreeLibrary unloads it.
  const std::wstring beside = ReportLibraryStandIn::PathBesideProgram();
  // Keeps the path up to and including its last backslash: "C:\\t\\Quorvane.dll" gives
  // "C:\\t\\quorvane_unload".
  const std::wstring folder = beside.substr(0, beside.find_last_of(L'\\') + 1) + L"quorvane_unload";
  // The result isn't needed: the folder may be there from an earlier run, and CopyFileW with FALSE
  // replaces an old copy.
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring copy = folder + L"\\Quorvane.dll";
  ASSERT_TRUE(CopyFileW(ReportLibraryStandIn::PathBesideProgram().c_str(), copy.c_str(), FALSE));
  // With this flag Windows looks for the library's own dependencies beginning in the folder of the
  // copy instead of the program's folder.
  HMODULE module = LoadLibraryExW(copy.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(module, nullptr);
  auto create = base::platform::ResolveProc<CreateQuorvaneFunction>(module, kCreateQuorvaneExport);
  // The factory and the report created from it are the 2 objects in the expected message; neither
  // is released.
  ReportFactory* factory = create(kReportFactoryArgument);
  ASSERT_NE(factory, nullptr);
  StatusReportWindow* report = factory->CreateStatusReport();
  report->Show();
  ::testing::internal::CaptureStderr();
  // The report is written during this call, so stderr is captured beforehand. Afterwards factory
  // and report point into unloaded code and must not be used, not even for Release.
  FreeLibrary(module);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(said, HasSubstr("2 objects alive at FreeLibrary"));
  ui::testing::PumpFor(50);  // nothing left to reach the freed window procedure
  // Windows doesn't delete a DLL while it is loaded, and RemoveDirectoryW takes only an empty
  // folder, hence this order.
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
}

class ReportLibraryControlTest : public ReportLibraryTest {};

// FireEvent plays the user: it raises an event by name on an object and returns whether that was
// possible. It gives false for a hidden window, an unknown event and an unknown object.
TEST_F(ReportLibraryControlTest, EventsFireOnlyForShownWindows) {
  StatusReportWindow* report = Keep(factory_->CreateStatusReport());
  const std::string name = control().ObjectOf(report);
  EXPECT_EQ(control().Newest("StatusReport"), name);
  // Live objects are listed with the factory first, in the order of their creation.
  EXPECT_THAT(control().LiveObjects(), ElementsAre(control().ObjectOf(factory_), name));
  EXPECT_FALSE(control().FireEvent(name, "OnHelp", L"", 0)) << "hidden";
  report->Show();
  struct Case {
    const char* what;
    const char* event;
    const wchar_t* text;
    uint32_t value;
    const char* recorded;
  };
  // In the WHOIS row the letter U+00FC is expected as its UTF-8 bytes C3 BC. The literal is split
  // after \xBC because a hex escape takes in all hex digits that follow, and the "c" of "cher" is
  // one.
  const Case cases[] = {
      {"help", "OnHelp", L"", 0, "OnHelp"},
      {"a link", "OnLinkClicked", L"HTTPS://EXAMPLE.COM/", 0, "OnLinkClicked HTTPS://EXAMPLE.COM/"},
      {"WHOIS", "OnWhoisRequested", L"b\u00FCcher.example", 0, "OnWhoisRequested b\xC3\xBC" "cher.example"},
      {"a notice", "OnNotice9", L"", 9, "OnNotice9 9"},
      {"the web site", "OnWebSite", L"", 0, "OnWebSite"},
  };
  for (const Case& c : cases) {
    sink_->events.clear();
    EXPECT_TRUE(control().FireEvent(name, c.event, c.text, c.value)) << c.what;
    EXPECT_THAT(sink_->events, ElementsAre(std::string(c.recorded) + " @" + name)) << c.what;
  }
  EXPECT_FALSE(control().FireEvent(name, "OnNoSuchEvent", L"", 0));
  EXPECT_FALSE(control().FireEvent("StatusReport#0", "OnHelp", L"", 0));
  sink_->cancelClosing = true;
  // True means that the event was delivered, not that the report closed; the sink's answer is
  // found in the log as cancel=1.
  EXPECT_TRUE(control().FireEvent(name, "OnStatusReportClosing", L"", 0));
  EXPECT_THAT(control().Log(), HasSubstr(name + " cancel=1\n"));
}

// A fault is set under "Class.Method" and stays until it is replaced or cleared. With kNull a
// creator returns null, with kThrow the call throws std::runtime_error, and kNone restores normal
// work.
TEST_F(ReportLibraryControlTest, FaultsMakeCreatorsGiveNullAndCallsThrow) {
  control().SetFault("Factory.CreateStatusReport", Fault::kNull);
  EXPECT_EQ(factory_->CreateStatusReport(), nullptr);
  control().SetFault("Factory.CreateStatusReport", Fault::kThrow);
  EXPECT_THROW(factory_->CreateStatusReport(), std::runtime_error);
  control().SetFault("Factory.CreateStatusReport", Fault::kNone);
  StatusReportWindow* report = Keep(factory_->CreateStatusReport());
  ASSERT_NE(report, nullptr);
  // The fault goes by class, so it also reaches a window created before it was set.
  control().SetFault("StatusReport.Show", Fault::kThrow);
  EXPECT_THROW(report->Show(), std::runtime_error);
  EXPECT_FALSE(report->Enable(false)) << "a thrown Show shows nothing";
  // The exported function has no class in front of its name. This fault is still set at the end of
  // the test; TearDown clears it.
  control().SetFault("CreateQuorvane", Fault::kNull);
  EXPECT_EQ(library_->CreateEntry()(kReportFactoryArgument), nullptr);
  // Failed calls are logged too, with their outcome in place of a result.
  EXPECT_THAT(control().Log(), HasSubstr("CreateStatusReport -> null\n"));
  EXPECT_THAT(control().Log(), HasSubstr("Show -> throws\n"));
}

// Covers both ways to get a picture: automatically on Show while the environment variable names a
// folder, and on request through SavePng. Both write real files, which the test finds and deletes
// again.
TEST_F(ReportLibraryControlTest, WindowsAreSavedAsPngOnRequestAndWhenShown) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  // The process id keeps test programs that run at the same time out of each other's folder.
  const std::wstring folder = std::wstring(temp) + L"quorvane-snapshots-" +
                              std::to_wstring(GetCurrentProcessId());
  ASSERT_TRUE(SetEnvironmentVariableW(kSnapshotVariable, folder.c_str()));
  MessageWindow* message = Keep(factory_->CreateMessageWindow());
  message->Show(0, L"Saved when shown", L"Information");
  // Removed right after Show, so that windows shown later, also in other tests, save nothing.
  SetEnvironmentVariableW(kSnapshotVariable, nullptr);
  const std::string name = control().ObjectOf(message);
  WIN32_FIND_DATAW found;
  // Only the start of the file name is fixed, so the snapshot is searched for by pattern; its
  // actual name is then used to delete it.
  const std::wstring pattern = folder + L"\\MessageWindow-*.png";
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE) << "a snapshot in the folder";
  FindClose(search);
  DeleteFileW((folder + L"\\" + found.cFileName).c_str());
  RemoveDirectoryW(folder.c_str());

  const std::wstring file = std::wstring(temp) + L"quorvane-saved.png";
  EXPECT_TRUE(control().SavePng(name, file));
  EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(file.c_str());
  message->Close();
  // SavePng needs a window on screen; after Close it returns false although the object is still
  // alive.
  EXPECT_FALSE(control().SavePng(name, file)) << "not on screen";
}

}  // namespace
}  // namespace testing
}  // namespace quorvane_stand_in

/*
 * Sets up and takes down the surroundings in which the component's tests run, and gives them
 * helpers to seed, drive and read it. SetUp installs the message-box function, the service manager
 * and the report library before any component exists; a test then calls MakeComponent and, if it
 * needs windows, AttachComponent. Plain callbacks such as the box function reach the running test
 * through g_fixture. TearDown releases the component first, then checks that no library window or
 * service reference is left. Helpers with ASSERT only return from themselves, so callers wrap them
 * in ASSERT_NO_FATAL_FAILURE.
 */
#include "tests/host/thunderbird/extension_fixture.h"

#include "foundation/base/resource_module.h"
#include "foundation/messages/error_report.h"
#include "foundation/messages/message_box.h"
#include "host/thunderbird/observer_topics.h"
#include "mail/mail_item/thunderbird_mail.h"
#include "tests/support/cache_files/cache_files.h"
#include "tests/support/ui_testing/pump.h"
#include "tests/support/xpcom_stub/xpcom_stub.h"

namespace host {
namespace testing {

// Both are globals because a window procedure has no fixture to write to; SetUp resets them for
// each test.
int g_commands_passed_on = 0;
int g_command_window_messages = 0;

namespace {

// The running test, set first in SetUp and cleared last in TearDown, so a box shown at any point
// between is recorded.
ExtensionTest* g_fixture = nullptr;

int AnswerBox(HWND, const wchar_t* text, const wchar_t*, UINT) {
  return g_fixture ? g_fixture->RecordBox(text) : IDOK;
}

// Counts from the window's creation on, so creation messages are included and tests should compare
// differences. A WM_COMMAND raises both counters.
LRESULT CALLBACK CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_command_window_messages;
  if (message == WM_COMMAND) ++g_commands_passed_on;
  return DefWindowProcW(window, message, wParam, lParam);
}

// Runs for every test. From the second test in a process on, registration fails because the
// classes exist already; the result is ignored and the existing classes serve.
void RegisterHostClasses() {
  WNDCLASSW main = {};
  main.lpfnWndProc = DefWindowProcW;
  main.hInstance = GetModuleHandleW(nullptr);
  main.lpszClassName = L"MozillaUIWindowClass";
  RegisterClassW(&main);
  WNDCLASSW child = main;
  child.lpfnWndProc = CommandWindowProc;
  child.lpszClassName = L"MozillaWindowClass";
  RegisterClassW(&child);
}

}  // namespace

// The last header has no line end after it. An empty id leaves the Message-ID line out entirely
// instead of writing "<>".
std::string MailHeaders(const std::string& id) {
  std::string headers;
  if (!id.empty()) headers += "Message-ID: <" + id + ">\r\n";
  return headers + "From: sender@example.org\r\nSubject: Test\r\nContent-Type: text/html";
}

std::string MailBody(const std::vector<std::string>& hosts) {
  std::string body = "<html><body>";
  for (const std::string& host : hosts) body += "<a href=\"http://" + host + "/\">link</a> ";
  return body + "text</body></html>";
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  return ui::testing::PumpUntil(done, timeoutMs) == ui::testing::PumpResult::kDone;
}

void PumpFor(DWORD ms) { ui::testing::PumpFor(ms); }

void ExtensionTest::SetUp() {
  g_fixture = this;
  g_commands_passed_on = 0;
  g_command_window_messages = 0;
  base::SetMessageBoxFunction(&AnswerBox);
  XpcomStubSetServiceManager(&manager_);
  // Plays the script side: it answers the question for the count from within the notification
  // itself. component_ is still null while the constructor runs and null again during release, so
  // the answer is left out then.
  observers_.on_topic = [this](const TopicRecord& record) {
    if (record.topic == kTopicGetPhishingCount && component_)
      component_->SetPhishingCount(folder_count_);
  };
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // One file per test name, for example "Extension_ModuleRecords.db". Anything but letters, digits
  // and dots becomes an underscore, such as the slash in a parameterised test's name. The cast is
  // needed because isalnum is undefined for negative char values.
  database_file_ = std::string("Extension_") + info->name() + ".db";
  for (char& c : database_file_)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
  // Removes what an earlier run left, so the test starts without cached results.
  storage::testing::DeleteCacheFile(database_file_);
  RegisterHostClasses();
  library_ = std::make_unique<quorvane_stand_in::ReportLibraryStandIn>(
      quorvane_stand_in::ReportLibraryStandIn::Load(
          quorvane_stand_in::ReportLibraryStandIn::PathBesideProgram()));
  ASSERT_TRUE(library_->IsLoaded()) << "Quorvane.dll beside the program";
  Library().ClearLog();
  Library().ClearBreaches();
  Library().ClearFaults();
  Library().SetModalScript({});
}

void ExtensionTest::TearDown() {
  // Must come first: the component's shut-down closes its report windows and gives back its
  // references, and everything below checks the outcome.
  ReleaseComponent();
  if (report_mail_) report_mail_->Release();
  report_mail_ = nullptr;
  // Also holds when SetUp stopped early and the library never loaded.
  if (library_ && library_->IsLoaded()) {
    // The component's shut-down released every window of the report library, and broke none
    // of its rules.
    EXPECT_TRUE(Library().LiveObjects().empty()) << Library().LiveObjects().front();
    // front() is evaluated only when the check fails, and then the list has an element.
    EXPECT_TRUE(Library().Breaches().empty()) << Library().Breaches().front();
    Library().ClearFaults();
    Library().SetModalScript({});
  }
  library_.reset();
  // A test may have destroyed the window itself. Destroying the main window takes the pane and the
  // command window with it.
  if (main_window_ && IsWindow(main_window_)) DestroyWindow(main_window_);
  observers_.on_topic = nullptr;
  XpcomStubSetServiceManager(nullptr);
  base::SetMessageBoxFunction(nullptr);
  EXPECT_EQ(0, observers_.References()) << "every observer service reference released";
  EXPECT_EQ(0, manager_.References()) << "every service manager reference released";
  EXPECT_EQ(nullptr, BaitwardThunderbirdExtension::GetInstance());
  g_fixture = nullptr;
}

void ExtensionTest::MakeComponent() {
  component_ = new BaitwardThunderbirdExtension(database_file_.c_str());
  component_->AddRef();
}

void ExtensionTest::ReleaseComponent() {
  // May be called more than once; TearDown calls it even if the test already did.
  if (!component_) return;
  BaitwardThunderbirdExtension* component = component_;
  // Cleared before Release, so that a topic sent during shut-down does not make the observer call
  // into an object being destroyed.
  component_ = nullptr;
  EXPECT_EQ(0u, component->Release());
}

void ExtensionTest::MakeHostWindows() {
  // The nesting is main window, pane, command window. The command window is 3050 wide inside a
  // pane of 620: it is clipped on screen but keeps its full width.
  main_window_ = CreateWindowExW(0, L"MozillaUIWindowClass", L"Inbox - Mozilla Thunderbird",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 200, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, main_window_);
  pane_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 620, 60, main_window_,
                          nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, pane_);
  command_window_ = CreateWindowExW(0, L"MozillaWindowClass", L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                    3050, 30, pane_, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, command_window_);
}

void ExtensionTest::AttachComponent() {
  ASSERT_NO_FATAL_FAILURE(MakeHostWindows());
  // The component must exist already. Its timer only fires while messages are dispatched, hence
  // the pump.
  ASSERT_TRUE(PumpUntil([this] { return component_->GetSubclassedWindow() != nullptr; }))
      << "the start-up timer attaches";
}

void ExtensionTest::SeedCachedMail(const std::string& id, int rating) {
  // The cache key includes the angle brackets, as in the Message-ID header: "a@x" is stored as
  // "<a@x>".
  const std::string messageId = "<" + id + ">";
  const std::string status = std::to_string(rating);
  ASSERT_EQ(storage::kCacheDone, component_->GetCheckEngine().AddInfo(
                                     messageId.c_str(), base::RefStringA("x", 1), status.c_str()));
  ASSERT_EQ(storage::kCacheDone, component_->GetCheckEngine().SetInfoComplete(messageId.c_str()));
}

void ExtensionTest::ShowStatusReport() {
  if (!report_mail_) {
    auto* mail = new mail::ThunderbirdMail();
    // Kept in the member before Fill is checked, so that TearDown releases the mail even if Fill
    // fails.
    report_mail_ = mail;
    ASSERT_TRUE(mail->Fill(MailHeaders("report@x").c_str(), MailBody().c_str(), "sender",
                           "subject", 1));
    mail->SetRating(mail::kRatingNoPhishing);
  }
  ASSERT_TRUE(Reports().ShowStatusReport(report_mail_));
}

int ExtensionTest::StatusReportFills() {
  return static_cast<int>(LibraryCalls("StatusReport", "BeginUpdate").size());
}

bool ExtensionTest::IsShown(const std::string& kind) {
  const std::string object = Library().Newest(kind);
  return !object.empty() && Library().Content(object).find("shown: 1\n") != std::string::npos;
}

quorvane_stand_in::ModalStep ModalCall(std::function<void()> call) {
  quorvane_stand_in::ModalStep step;
  step.kind = quorvane_stand_in::ModalStep::Kind::kCall;
  step.call = std::move(call);
  return step;
}

quorvane_stand_in::ModalStep ModalPress(const std::string& button) {
  quorvane_stand_in::ModalStep step;
  step.kind = quorvane_stand_in::ModalStep::Kind::kPress;
  step.name = button;
  return step;
}

// Lets the real error report show its box through the recording function and takes the last text.
// The boxes recorded so far are set aside and put back, so the test's own count is unchanged.
// on_box_ runs for this box too if it is set.
std::wstring ExtensionTest::ErrorReportText(int code, int operation) {
  // The boxes so far keep their buffer (a caller may hold a reference into it).
  std::vector<std::wstring> kept;
  kept.swap(boxes_);
  (void)base::ReportError(code, operation);
  std::wstring text = boxes_.empty() ? L"" : boxes_.back();
  boxes_.swap(kept);
  return text;
}

std::wstring ExtensionTest::LoadTextOf(uint32_t id) {
  wchar_t* text = nullptr;
  std::wstring result;
  if (base::LoadResString(id, &text) && text) result = text;
  // The loaded text is an array the caller owns; deleting a null pointer does nothing, so a
  // missing string simply gives an empty result.
  delete[] text;
  return result;
}

}  // namespace testing
}  // namespace host

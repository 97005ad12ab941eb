/*
 * Builds the bench for tests of the plug-in core: a host that logs its operations with the calling
 * thread, mails made from text, a message pump, and a fixture with real windows and a database
 * file named after the test. Listener calls made on a worker thread are logged and handed to the
 * core, and what the core posts comes back as WM_COMMAND through the command window once a test
 * pumps messages. The operation log is guarded by a mutex, the message box globals are not.
 * AttachedCoreTest runs InitCore before Attach, and TearDown shuts the core down before it judges
 * the log and the report library.
 */
#include "tests/host/plugin_core/plugin_core_test_support.h"

#include <thread>

#include "foundation/messages/message_box.h"
#include "storage/cache_database/cache_database.h"

namespace host {
namespace testing {

std::vector<std::wstring> g_boxes;
// SetUp puts IDNO back, so an answer changed by one test does not carry over to the next.
int g_box_answer = IDNO;
int g_passed_on = 0;

namespace {

// Takes the place of the message box while a fixture lives: the caller gets its answer at once and
// no test blocks on a modal box. A null text is kept as an empty entry, so the number of entries
// still equals the number of boxes.
int RecordBox(HWND, const wchar_t* text, const wchar_t*, UINT) {
  g_boxes.push_back(text ? text : L"");
  return g_box_answer;
}

// The command window's procedure as the host class has it: HostCommands go to the core, and
// what it does not keep goes on to the previous procedure.
LRESULT CALLBACK CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_COMMAND) {
    PluginCore* core = GetPluginCore();
    // False from the core means that it kept the command, so the message ends here with 0. Without
    // a core, or on true, the message is counted and goes on to the previous procedure.
    if (core && !core->HandleHostCommand(wParam, lParam)) return 0;
    ++g_passed_on;
  }
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

std::wstring Wide(const char* text) {
  std::wstring wide;
  // Each byte becomes one wide character from 0 to 255; the cast keeps bytes above 127 from being
  // sign-extended. A null text gives an empty string.
  for (; text && *text; ++text) wide += static_cast<unsigned char>(*text);
  return wide;
}

}  // namespace

// The event resets itself after one wait and starts unsignalled. CloseHandle is the shared
// pointer's deleter, so the handle closes with the host.
RecordingHost::RecordingHost(const char* databaseFileName)
    : run_finished_(CreateEventW(nullptr, FALSE, FALSE, nullptr), CloseHandle) {
  SetDatabaseFileName(databaseFileName);
}

RecordingHost::~RecordingHost() = default;

// Locks because worker threads append while the test's thread may be reading. The thread id is
// taken here and is therefore the caller's, which TearDown relies on.
void RecordingHost::Record(const char* name, std::wstring argument) {
  std::lock_guard<std::mutex> hold(lock_);
  operations_.push_back({name, std::move(argument), GetCurrentThreadId()});
}

bool RecordingHost::InitHost() {
  Record("InitHost", L"");
  return init_host_answer;
}
void RecordingHost::ChangeStatusButton(uint32_t status) {
  Record("ChangeStatusButton", std::to_wstring(status));
}
// Logged on the calling thread, then posted, so that the status is handled when the command
// window's thread dispatches it. The post carries only the low 16 bits, the log the full value.
void RecordingHost::PostStatus(uint32_t status) {
  Record("PostStatus", std::to_wstring(status));
  (void)PostHostCommand(kHostStatus, static_cast<uint16_t>(status));
}
// Logs the list as the text BuildMassMoveData makes of it: Phishing keys 12 and 7 give "_12_7_",
// and a null pointer gives "_", as an empty list does.
void RecordingHost::MassMoveToPhishingFolder(ResultList** list) {
  Record("MassMoveToPhishingFolder", BuildMassMoveData(list ? *list : nullptr));
}
int32_t RecordingHost::GetPhishingCount() {
  Record("GetPhishingCount", L"");
  return 0;
}
void RecordingHost::InitToolbarStrings() { Record("InitToolbarStrings", L""); }
bool RecordingHost::RateCurrentMail(int32_t rate) {
  Record("RateCurrentMail", std::to_wstring(rate));
  // The log's lock is free again by now, so the hook may read the log or call other operations of
  // the host.
  if (on_rate) on_rate(rate);
  return true;
}
bool RecordingHost::DeleteCurrentMail() {
  Record("DeleteCurrentMail", L"");
  return true;
}
void RecordingHost::RequestStatusReport() { Record("RequestStatusReport", L""); }
// As in PostStatus, the post is cut to 16 bits: id 65537 is logged in full but posted as 1.
void RecordingHost::PostShowReport(uint32_t mailId) {
  Record("PostShowReport", std::to_wstring(mailId));
  (void)PostHostCommand(kHostShowReport, static_cast<uint16_t>(mailId));
}
void RecordingHost::SetStopButton(bool on) { Record("SetStopButton", on ? L"1" : L"0"); }
bool RecordingHost::RequestMassMove() {
  // The worker's state is read before the core acts on the request, so the argument tells whether
  // checks were still running when the move was asked for.
  Record("RequestMassMove", GetCheckEngine().IsWorkerRunning() ? L"worker running" : L"");
  return PluginCore::RequestMassMove();
}

void RecordingHost::OnMailChecked(mail::MailItem* mail) {
  // Logged before the core reacts, so host operations that the core calls in response stand later
  // in the log. A null mail leaves an empty argument.
  Record("OnMailChecked", Wide(mail ? mail->GetMessageId() : nullptr));
  PluginCore::OnMailChecked(mail);
}
void RecordingHost::OnMailCheckFailed(mail::MailItem* mail, int32_t code) {
  Record("OnMailCheckFailed", Wide(mail ? mail->GetMessageId() : nullptr));
  PluginCore::OnMailCheckFailed(mail, code);
}
void RecordingHost::OnMailProgress(mail::MailItem* mail, int32_t step) {
  Record("OnMailProgress", std::to_wstring(step));
  PluginCore::OnMailProgress(mail, step);
}
void RecordingHost::OnRunFinished() {
  Record("OnRunFinished", L"");
  PluginCore::OnRunFinished();
  // Signalled last, so a woken waiter knows the core's own OnRunFinished has returned. Two ends
  // before a single wait leave just one signal.
  SetEvent(run_finished_.get());
}

// Returns a copy, so the caller can walk it without the lock while other threads go on appending.
std::vector<HostOperation> RecordingHost::Operations() const {
  std::lock_guard<std::mutex> hold(lock_);
  return operations_;
}

std::vector<std::wstring> RecordingHost::Arguments(const std::string& name) const {
  std::vector<std::wstring> found;
  for (const HostOperation& operation : Operations())
    if (operation.name == name) found.push_back(operation.argument);
  return found;
}

int RecordingHost::Count(const std::string& name) const {
  return static_cast<int>(Arguments(name).size());
}

void RecordingHost::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  operations_.clear();
}

// The id goes between angle brackets, so "a@example" reads back as "<a@example>". Each host gives
// one link; without hosts the body is plain text in HTML tags.
mail::ThunderbirdMail* MakeMail(const std::string& id, int32_t key,
                                const std::vector<std::string>& hosts) {
  const std::string headers = "Message-ID: <" + id + ">\r\nFrom: a@b.example\r\nSubject: s\r\n" +
                              "Content-Type: text/html";
  std::string body = "<html><body>";
  for (const std::string& host : hosts) body += "<a href=\"http://" + host + "/\">link</a> ";
  body += "text</body></html>";
  auto* mail = new mail::ThunderbirdMail();
  // An ASSERT would need a function that returns void. A failed Fill marks the test as failed, and
  // the mail is still returned.
  EXPECT_TRUE(mail->Fill(headers.c_str(), body.c_str(), "a@b.example", "s", key));
  return mail;
}

// The join lets work capture the caller's locals by reference and makes its effects visible
// afterwards. No messages are pumped meanwhile, so work that sends a message to a window of the
// calling thread would hang.
void OnWorkerThread(const std::function<void()>& work) {
  std::thread worker(work);
  worker.join();
}

// Asks done after each message, so later messages can still be queued on return. The deadline is
// looked at only once the queue is empty, so even a timeout of 0 drains the queue and asks once.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      if (done()) return true;
    }
    if (done()) return true;
    // Read once for both uses: past this check the deadline lies ahead, so the unsigned difference
    // below cannot wrap. With 5 ms left the wait is 5 ms, with 300 left it is 20.
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Wakes for every message; conditions set by other threads are seen within 20 ms.
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20)),
                              QS_ALLINPUT);
  }
}

void PluginCoreTest::SetUp() {
  ui_thread_ = GetCurrentThreadId();
  g_boxes.clear();
  g_box_answer = IDNO;
  g_passed_on = 0;
  base::SetMessageBoxFunction(&RecordBox);
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  database_file_ = std::string("PluginCore_") + info->name() + ".db";
  // Characters that do not suit a file name become underscores, such as the slash in a
  // parameterised test's name: "Shows/0" gives "PluginCore_Shows_0.db".
  for (char& c : database_file_)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
  // A run that ended before TearDown may have left its file, whose stored totals would otherwise
  // count here.
  DeleteCacheFile(database_file_);
  library_ = std::make_unique<quorvane_stand_in::ReportLibraryStandIn>(
      quorvane_stand_in::ReportLibraryStandIn::Load(
          quorvane_stand_in::ReportLibraryStandIn::PathBesideProgram()));
  // A failure leaves SetUp before the core is built, which is why TearDown tests both pointers.
  ASSERT_TRUE(library_->IsLoaded());
  Library().ClearLog();
  // Starting without breaches lets TearDown hold any it finds against this test.
  Library().ClearBreaches();
  Library().ClearFaults();
  Library().SetModalScript({});
  core_ = std::make_unique<RecordingHost>(database_file_.c_str());
}

std::vector<std::string> PluginCoreTest::LibraryCalls(const std::string& kind,
                                                      const std::string& operation) {
  return library_->Calls(kind, operation);
}

// Takes the object's name from each logged Show line and reads that object's content. The content
// is read when this method runs, not as it stood at the time of the Show.
std::vector<std::wstring> PluginCoreTest::ShownSummaries() {
  // The summary's content, its quoted texts unquoted (the core's English texts are ASCII).
  auto field = [](const std::string& content, const std::string& key) {
    const size_t at = content.find(key + ": ");
    // A missing field gives an empty text, so the separators keep the other fields in their
    // places.
    if (at == std::string::npos) return std::string();
    const size_t end = content.find('\n', at);
    // The value starts after the key, the colon and the space: "Row0" found at 10 has its value at
    // 16. On a last line without a line break the length comes out huge, and substr cuts it to
    // what is left.
    std::string value = content.substr(at + key.size() + 2, end - at - key.size() - 2);
    std::string plain;
    for (char c : value)
      if (c != '"') plain += c;
    return plain;
  };
  std::vector<std::wstring> found;
  for (const std::string& shown : LibraryCalls("RunSummary", "Show")) {
    const std::string object = shown.substr(0, shown.find(' '));
    const std::string content = Library().Content(object);
    std::string text = field(content, "Headline");
    for (int i = 0; i < 4; ++i) text += "|" + field(content, "Row" + std::to_string(i));
    text += "|" + field(content, "ErrorRow") + "|" + field(content, "CloseText") + "|" +
            field(content, "Note");
    found.push_back(std::wstring(text.begin(), text.end()));
  }
  return found;
}

void PluginCoreTest::ShowStatusReport(mail::MailItem* mail) {
  // A failed ASSERT leaves only this helper, so a caller that must stop too wraps the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(Reports().ShowStatusReport(mail));
}

void PluginCoreTest::SeedStats(int phishing, int possibly, int clean, int manual) {
  storage::CacheDatabase database;
  ASSERT_EQ(storage::kCacheDone, database.Open(database_file_.c_str()));
  // SetUp deleted the file, so the tables must be made before totals can be written.
  ASSERT_EQ(storage::kCacheDone, database.CreateTables());
  ASSERT_EQ(storage::kCacheDone, database.SetStats(phishing, possibly, clean, manual));
}

void PluginCoreTest::InitCore() {
  // The wait below also uses up the event's signal, so a later wait answers to a later run end.
  ASSERT_TRUE(core_->Init());
  // The worker's first run end (its queue is empty when it starts) has gone by before a test
  // begins its own run.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(core_->RunFinishedEvent(), 10000));
}

void PluginCoreTest::Attach() {
  main_window_ = CreateWindowExW(0, L"STATIC", L"Inbox - Mozilla Thunderbird", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 640, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, main_window_);
  command_window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 600, 30,
                                    main_window_, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, command_window_);
  // The previous procedure is stored before the new one is installed, because CommandWindowProc
  // reads it from the user data for every message it passes on.
  SetWindowLongPtrW(command_window_, GWLP_USERDATA,
                    GetWindowLongPtrW(command_window_, GWLP_WNDPROC));
  SetWindowLongPtrW(command_window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommandWindowProc));
  core_->SetMainWindow(main_window_);
  core_->SetCommandWindow(command_window_);
  auto progress = std::make_unique<windows::PhishingProgressBar>();
  windows::ProgressBarParams params;
  params.parent = command_window_;
  params.area = {0, 0, 600, 30};
  ASSERT_TRUE(progress->Create(params));
  uint32_t phishing, possibly, noPhishing, manual;
  core_->GetRatingCounts(&phishing, &possibly, &noPhishing, &manual);
  // The order differs from GetRatingCounts above: here the count without Phishing comes second and
  // the possible ones third.
  progress->SetCounts(phishing, noPhishing, possibly, manual, false);
  core_->SetProgressBar(std::move(progress));
}

// Only the core lets go of the command window; the windows themselves stay until TearDown.
void PluginCoreTest::Detach() {
  if (core_) core_->SetCommandWindow(nullptr);
}

void PluginCoreTest::ShutdownCore() {
  if (shut_down_) return;
  // Set first, so the call from TearDown does nothing when a test has already shut the core down.
  shut_down_ = true;
  Detach();
  core_->Shutdown();
}

// The end is reported from another thread, and the command it posts is handled here on the calling
// thread.
void PluginCoreTest::FinishRun() {
  OnWorkerThread([this] { core_->OnRunFinished(); });
  DrainCommands();
}

void PluginCoreTest::DrainCommands() {
  // Every record's message is posted with it, so dispatching until the queue is empty runs
  // them all.
  EXPECT_TRUE(PumpUntil([this] {
    MSG message;
    // Looks without removing, so the message is left for the pump to dispatch. Only commands for
    // the command window and its children hold up the return.
    return !PeekMessageW(&message, command_window_, WM_COMMAND, WM_COMMAND, PM_NOREMOVE);
  }));
}

void PluginCoreTest::TearDown() {
  if (core_) {
    ShutdownCore();
    // Nothing but posting reaches the host from another thread.
    for (const HostOperation& operation : core_->Operations()) {
      // Searching backwards from position 0 tests only the start of the name. Listener calls and
      // the two posting operations may come from a worker; every other entry must carry the
      // fixture's thread, including those logged during shut-down.
      if (operation.name.rfind("On", 0) == 0 || operation.name == "PostStatus" ||
          operation.name == "PostShowReport")
        continue;
      EXPECT_EQ(ui_thread_, operation.thread) << operation.name << " ran on another thread";
    }
    // Destroyed before the library is asked for live objects, so whatever the destructor releases
    // is counted as released.
    core_.reset();
  }
  if (library_ && library_->IsLoaded()) {
    // The core's shut-down released every window of the report library, and broke none of
    // its rules.
    EXPECT_TRUE(Library().LiveObjects().empty());
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(Library().Breaches().empty()) << Library().Breaches().front();
    Library().ClearFaults();
    Library().SetModalScript({});
  }
  // Destroying the main window destroys its child, the command window, so both handles are cleared
  // together.
  if (main_window_) DestroyWindow(main_window_);
  main_window_ = command_window_ = nullptr;
  base::SetMessageBoxFunction(nullptr);
  DeleteCacheFile(database_file_);
}

}  // namespace testing
}  // namespace host

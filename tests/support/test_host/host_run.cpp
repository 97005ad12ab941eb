/*
 * Plays a parsed scenario against the component: Execute sets up the hook and the protocol
 * handlers, hands the commands to Step one by one until one fails, then releases the component and
 * turns leftover failures into the final status. Step picks by name a helper here, one of the
 * owned objects or, for names it does not know, the driver. Two things carry over between
 * commands: component_path_, which a "companions" command redirects and the next "load" reads, and
 * topic_cursor_, from which the next topic wait searches. PostFromSecondProcess is the other end
 * of Post and runs in the process that Post starts.
 */
#include "tests/support/test_host/host_run.h"

#include <shlobj.h>

#include <cstdio>

#include "foundation/base/scoped_handle.h"
#include "tests/support/test_host/json_lines.h"
#include "tests/support/test_host/utf8_text.h"

namespace test_host {

namespace {

const wchar_t kComponentFile[] = L"BaitwardThunderbirdExtension.dll";
// The component's cache database under the application-data folder's "Baitward".
const wchar_t kComponentDatabase[] = L"BaitwardTB.db";
const wchar_t kSettingsKey[] = L"Software\\Kessmoor\\Baitward\\Thunderbird";
// What the component loads from its own folder, copied by `companions`.
const wchar_t* const kCompanionFiles[] = {
    kComponentFile,        L"sqlite3.dll",      L"Tessilyn.dll",       L"Quorvane.dll",
    L"GeoIP.dat",          L"libgcc_s_dw2-1.dll", L"libstdc++-6.dll", L"libwinpthread-1.dll"};

// The code is appended in decimal: "post: the second process cannot start" with error 2 ends in ":
// 2". Text beyond 159 characters is cut off, not overrun.
std::string Win32Reason(const char* what, DWORD error) {
  char text[160];
  std::snprintf(text, sizeof text, "%s: %lu", what, error);
  return text;
}

// GetTempPathW gives the needed size when the buffer is too small, so a length of MAX_PATH or more
// counts as failure like 0. Both results end in a backslash, which lets callers append a file name
// directly.
std::wstring TempFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, path);
  return length > 0 && length < MAX_PATH ? path : L".\\";
}

bool SetDword(HKEY key, const wchar_t* name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value) == ERROR_SUCCESS;
}

// Clamps the command's "ms" to 0..kMaxWaitMs before narrowing it to DWORD: -5 gives 0, where a
// plain cast would give a wait of weeks, and 200000 gives 120000.
DWORD Millis(const ScenarioCommand& command, DWORD fallback) {
  const int64_t ms = command.Number("ms", fallback);
  if (ms < 0) return 0;
  return ms > kMaxWaitMs ? kMaxWaitMs : static_cast<DWORD>(ms);
}

}  // namespace

// Each round empties the message queue, tests pred, and only then looks at the clock. So pred is
// tested at least once even with ms 0, and a condition met during the last slice still counts as
// held.
bool PumpUntil(const std::function<bool()>& pred, DWORD ms) {
  const ULONGLONG deadline = GetTickCount64() + ms;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT is taken off the queue and dropped; passing it on or returning here would end the
      // wait before its condition or its limit.
      if (message.message == WM_QUIT) continue;  // a window's loop ended; the host goes on
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (pred()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Short slices: a log file filling up wakes no one.
    const DWORD slice = static_cast<DWORD>(deadline - now < 20 ? deadline - now : 20);
    // Wakes early for new input, otherwise after the slice. With 5 ms left the slice is 5, with
    // 500 left it is 20, so pred is polled about fifty times a second without a busy loop.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_ALLINPUT);
  }
}

// A predicate that never holds turns the wait into a plain delay that still dispatches messages.
void PumpFor(DWORD ms) {
  (void)PumpUntil([] { return false; }, ms);
}

// Members are initialised in the order of their declaration, so host_folder_ is filled before the
// paths built from it; the parameter itself is already moved from by then. Destruction runs the
// other way round: driver_ goes first, while the windows, the hook and the report log it works
// with still exist. The process id in the log name keeps hosts running side by side apart.
HostRun::HostRun(std::wstring hostFolder)
    : host_folder_(std::move(hostFolder)),
      component_path_(host_folder_ + kComponentFile),
      recorder_(TempFolder() + L"baitward-test-host-" + std::to_wstring(GetCurrentProcessId()) +
                    L".log",
                host_folder_ + L"baitward-open-recorder.exe") {}

// Returns kHeld only when every command succeeded, the component was released without complaint,
// neither the driver nor the hook noted a failure and no queued answer is left. A failed command
// skips the remaining ones but not the release and the checks after the loop.
HostStatus HostRun::Execute(const std::vector<ScenarioCommand>& commands) {
  DWORD error = 0;
  if (!hook_.Install(&error)) {
    std::fprintf(stderr, "test host: the message-box hook cannot be set: %lu\n", error);
    return HostStatus::kFailed;
  }
  if (!recorder_.Register(&error)) {
    std::fprintf(stderr, "test host: the protocol handlers cannot be set: %lu\n", error);
    return HostStatus::kFailed;
  }
  // Once the component has found its windows: whether it took over the command window and
  // placed its progress control inside it.
  driver_.SetTopicListener([this](const std::string& topic) {
    if (topic != "baitward:extensionStartupComplete" || !windows_.command_window()) return;
    HWND command = windows_.command_window();
    // The window procedure recorded when the window was made is compared with the present one; a
    // difference means someone has subclassed it since. FindWindowExW looks at direct children
    // only, so a progress control nested deeper would be printed as false.
    const bool subclassed = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(command, GWLP_WNDPROC)) !=
                            windows_.command_procedure();
    const bool progress = FindWindowExW(command, nullptr, L"PhishingProgressBar", nullptr) != nullptr;
    JsonLines::Instance().Print(std::string("{\"attached\":{\"subclassed\":") +
                                (subclassed ? "true" : "false") + ",\"progress\":" +
                                (progress ? "true" : "false") + "}}");
  });
  JsonLines& lines = JsonLines::Instance();
  // Both drains capture this and are held by the process-wide JsonLines instance, so ClearDrains
  // has to run before this object goes. The two early returns above come before any drain is
  // added.
  lines.AddDrain([this](JsonLines* out) { report_log_.Drain(out); });
  lines.AddDrain([this](JsonLines*) { recorder_.Drain(); });

  HostStatus status = HostStatus::kHeld;
  for (const ScenarioCommand& command : commands) {
    // Consecutive "modal" commands add steps to one script; the first command of another name
    // closes it before that command runs.
    if (command.name != "modal") report_log_.EndModalScript();
    std::string reason;
    if (!Step(command, &reason)) {
      std::fprintf(stderr, "line %d: %s\n", command.line, reason.c_str());
      status = HostStatus::kFailed;
      break;
    }
    // What the command did in the report library shows before anything that follows, the
    // component's own diagnostic lines included.
    lines.Drain();
  }
  // The mail client ends: the component's last reference goes.
  if (driver_.loaded()) {
    std::string reason;
    if (!driver_.Release(&reason)) {
      std::fprintf(stderr, "at the end: %s\n", reason.c_str());
      status = HostStatus::kFailed;
    }
  }
  // The release may itself have caused report-library activity, so it is drained before Unpin lets
  // the library go.
  lines.Drain();
  report_log_.Unpin();
  for (const std::string& failure : driver_.failures()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    status = HostStatus::kFailed;
  }
  for (const std::string& failure : hook_.failures()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    status = HostStatus::kFailed;
  }
  // Checked only while the run still holds: a scenario that stopped early naturally leaves answers
  // unused, and a second message would hide the real reason.
  if (status == HostStatus::kHeld && hook_.pending_answers() != 0) {
    std::fprintf(stderr, "answers queued for boxes that never came: %u\n",
                 static_cast<unsigned>(hook_.pending_answers()));
    status = HostStatus::kFailed;
  }
  lines.ClearDrains();
  std::fflush(stderr);
  return status;
}

// Returns false with the reason when the command failed. "answer", "folder-count" and "report"
// read words[0] directly, so those commands must arrive with at least one word.
bool HostRun::Step(const ScenarioCommand& command, std::string* reason) {
  const std::string& name = command.name;
  if (name == "profile") return Profile(command, reason);
  if (name == "companions") return Companions(command, reason);
  if (name == "windows") {
    DWORD error = 0;
    if (!windows_.Create(&error)) {
      *reason = Win32Reason("windows: the host windows cannot be made", error);
      return false;
    }
    return true;
  }
  if (name == "load") {
    // The observer service is given unless the scenario says otherwise, while the contract check
    // runs only on request, that is, for any value of "contract" but "off".
    if (!driver_.Load(component_path_, command.Value("observer", "on") == "on", reason)) {
      return false;
    }
    return command.Value("contract", "off") == "off" || driver_.CheckContract(reason);
  }
  if (name == "answer") {
    hook_.QueueAnswer(command.words[0]);
    return true;
  }
  if (name == "folder-count") {
    driver_.SetFolderCount(static_cast<int32_t>(std::strtol(command.words[0].c_str(), nullptr, 10)));
    return true;
  }
  if (name == "pump") {
    PumpFor(Millis(command, 0));
    return true;
  }
  if (name == "wait") return Wait(command, reason);
  if (name == "post") return Post(command, reason);
  if (name == "report") return report_log_.Fire(command.words[0], command.Value("domain"), reason);
  if (name == "modal") {
    return report_log_.AddModalStep(command.Value("press"), command.Value("fire"),
                                    command.Value("text"),
                                    static_cast<uint32_t>(command.Number("ms", 0)), reason);
  }
  if (name == "settings" || name == "statistics") {
    // The component's modal window has closed: the main window must take input again.
    if (!driver_.Run(command, reason)) return false;
    HWND main = windows_.main_window();
    JsonLines::Instance().Print(std::string("{\"main_window\":{\"enabled\":") +
                                (main && IsWindowEnabled(main) ? "true" : "false") + "}}");
    return true;
  }
  if (name == "release") {
    // The result is kept rather than returned at once, because the drain and the Unpin have to
    // follow a failed release too.
    const bool released = driver_.Release(reason);
    // What the component's shut-down did in the report library, then the library may go.
    JsonLines::Instance().Drain();
    report_log_.Unpin();
    return released;
  }
  return driver_.Run(command, reason);
}

// With no word or "fresh", the cache database and the settings key are removed first; any other
// word keeps what is there. The given settings are written afterwards, since removing the key
// would take them along.
bool HostRun::Profile(const ScenarioCommand& command, std::string* reason) {
  const bool fresh = command.words.empty() || command.words[0] == "fresh";
  if (fresh) {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
      *reason = "profile: no application-data folder";
      return false;
    }
    const std::wstring database = std::wstring(appData) + L"\\Baitward\\" + kComponentDatabase;
    // SQLite keeps unfinished work in the -journal and -wal files beside the database. One left
    // behind could be applied to the next database of that name, so all three go. A file or folder
    // that does not exist counts as removed.
    for (const std::wstring& file : {database, database + L"-journal", database + L"-wal"}) {
      if (!DeleteFileW(file.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
          GetLastError() != ERROR_PATH_NOT_FOUND) {
        *reason = Win32Reason("profile: the cache database cannot be removed", GetLastError());
        return false;
      }
    }
    const LONG removed = RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) {
      *reason = Win32Reason("profile: the settings key cannot be removed", removed);
      return false;
    }
  }
  // With neither setting given, the key is not created, so a fresh profile starts without any key
  // at all.
  if (!command.Has("language") && !command.Has("display-always")) return true;
  HKEY raw = nullptr;
  const LONG created = RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0,
                                       KEY_SET_VALUE, nullptr, &raw, nullptr);
  if (created != ERROR_SUCCESS) {
    *reason = Win32Reason("profile: the settings key cannot be made", created);
    return false;
  }
  base::ScopedRegistryKey key(raw);
  // "de" is stored as 2 and any other language as 1.
  if (command.Has("language") &&
      !SetDword(key.Get(), L"Language", command.Value("language") == "de" ? 2 : 1)) {
    *reason = "profile: Language cannot be set";
    return false;
  }
  if (command.Has("display-always") &&
      !SetDword(key.Get(), L"LinkPanelDisplayAlways",
                static_cast<DWORD>(command.Number("display-always", 0)))) {
    *reason = "profile: LinkPanelDisplayAlways cannot be set";
    return false;
  }
  return true;
}

// Copies the companion files into a new folder, leaving out those listed in "without", and points
// the next load there. component_path_ changes only after the last copy, so a failure leaves the
// former path in force.
bool HostRun::Companions(const ScenarioCommand& command, std::string* reason) {
  // The added commas make the search match whole names: "sqlite3.dll" becomes ",sqlite3.dll,",
  // which a longer name ending in the same letters would not match. The comparison is
  // case-sensitive, and a space after a comma would prevent a match.
  const std::wstring without = L"," + Utf8ToWide(command.Value("without")) + L",";
  // A folder of its own each time: a component loaded before keeps its files in use.
  static int made = 0;
  const std::wstring folder = TempFolder() + L"baitward-test-host-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-companions-" +
                              std::to_wstring(++made) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const wchar_t* file : kCompanionFiles) {
    const std::wstring target = folder + file;
    // An earlier process may have had the same id and left its folder behind. Deleting before the
    // "without" test makes sure that an omitted file is really absent.
    DeleteFileW(target.c_str());
    if (without.find(L"," + std::wstring(file) + L",") != std::wstring::npos) continue;
    if (!CopyFileW((host_folder_ + file).c_str(), target.c_str(), FALSE)) {
      *reason = Win32Reason("companions: a file cannot be copied", GetLastError());
      return false;
    }
  }
  component_path_ = folder + kComponentFile;
  return true;
}

// Waits for a browser opening if "open" is given, otherwise for a topic.
bool HostRun::Wait(const ScenarioCommand& command, std::string* reason) {
  const DWORD ms = Millis(command, kDefaultWaitMs);
  if (command.Has("open")) {
    const std::string url = command.Value("open");
    if (PumpUntil([&] {
          recorder_.Drain();
          return recorder_.HasOpened(url);
        }, ms))
      return true;
    *reason = "wait: no browser opened " + url + " within " + std::to_string(ms) + " ms";
    return false;
  }
  const std::string topic = command.Value("topic");
  const bool withData = command.Has("data");
  const std::wstring data = Utf8ToWide(command.Value("data"));
  const bool held = PumpUntil([&] {
    const auto& topics = driver_.topics();
    // The search starts behind the last match, so topics that came in before this command count
    // too, but none is matched twice. With topics A, B, A, waiting for B moves the cursor to 2,
    // and a following wait for A finds the third entry, not the first. A wait that fails leaves
    // the cursor where it was.
    for (size_t i = topic_cursor_; i < topics.size(); ++i) {
      if (topics[i].topic == topic && (!withData || (topics[i].has_data && topics[i].data == data))) {
        topic_cursor_ = i + 1;
        return true;
      }
    }
    return false;
  }, ms);
  if (held) return true;
  *reason = "wait: no topic " + topic + (withData ? " with data " + command.Value("data") : "") +
            " within " + std::to_string(ms) + " ms";
  return false;
}

// Starts this executable again with "--post", the host's process id, the command id and the
// argument, for example: --post 4321 5 1. The message then reaches the command window from another
// process.
bool HostRun::Post(const ScenarioCommand& command, std::string* reason) {
  wchar_t self[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    *reason = "post: the host's own path is unknown";
    return false;
  }
  // CreateProcessW may write into its command line, hence the modifiable string. The quotes keep a
  // path with spaces in one argument.
  std::wstring line = L"\"" + std::wstring(self) + L"\" --post " +
                      std::to_wstring(GetCurrentProcessId()) + L" " +
                      std::to_wstring(command.Number("id", 0)) + L" " +
                      std::to_wstring(command.Number("arg", 0));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    *reason = Win32Reason("post: the second process cannot start", GetLastError());
    return false;
  }
  base::ScopedKernelHandle processHandle(process.hProcess);
  base::ScopedKernelHandle threadHandle(process.hThread);
  // The command window answers the second process's search through this thread's messages.
  if (!PumpUntil([&] { return WaitForSingleObject(processHandle.Get(), 0) == WAIT_OBJECT_0; },
                 kDefaultWaitMs)) {
    // Left running, the second process could still post its message in the middle of a later
    // command.
    TerminateProcess(processHandle.Get(), 1);
    *reason = "post: the second process did not end in time";
    return false;
  }
  // Starts as failure, so an exit code that cannot be read is not taken for success.
  DWORD code = 1;
  GetExitCodeProcess(processHandle.Get(), &code);
  if (code != 0) {
    *reason = "post: the second process found no command window";
    return false;
  }
  return true;
}

// The id goes into the low word and the argument into the high word: id 5 with arg 1 gives
// 0x00010005. 0 means that the message was queued, not that the window has handled it.
int PostFromSecondProcess(DWORD pid, uint16_t id, uint16_t arg) {
  HWND command = FindCommandWindowOf(pid);
  if (!command) return 1;
  return PostMessageW(command, WM_COMMAND, MAKEWPARAM(id, arg), 0) ? 0 : 1;
}

}  // namespace test_host

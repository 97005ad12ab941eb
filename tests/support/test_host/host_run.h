// One run of the test host: the parsed scenario's commands in order on the user-interface
// thread, with the windows, the box hook, the browser recorder, the report log and the
// component driver. Every wait pumps messages and has a time limit.
//
// User-interface thread only; owns everything it sets up and takes it down at the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_host/box_hook.h"
#include "tests/support/test_host/browser_recorder.h"
#include "tests/support/test_host/component_driver.h"
#include "tests/support/test_host/host_windows.h"
#include "tests/support/test_host/report_log.h"
#include "tests/support/test_host/scenario.h"

namespace test_host {

// Exit statuses of the host.
enum class HostStatus : int { kHeld = 0, kFailed = 1, kBadScenario = 2 };

// The time limit of a wait that names none.
inline constexpr DWORD kDefaultWaitMs = 10000;
// Longest wait or pump a scenario may ask for.
inline constexpr DWORD kMaxWaitMs = 120000;

// Lets messages run until pred() holds or ms have passed; true when it held.
bool PumpUntil(const std::function<bool()>& pred, DWORD ms);
void PumpFor(DWORD ms);

class HostRun {
 public:
  // hostFolder: the folder of the host's own executable, with a final backslash.
  explicit HostRun(std::wstring hostFolder);

  [[nodiscard]] HostStatus Execute(const std::vector<ScenarioCommand>& commands);

 private:
  bool Step(const ScenarioCommand& command, std::string* reason);
  bool Profile(const ScenarioCommand& command, std::string* reason);
  bool Companions(const ScenarioCommand& command, std::string* reason);
  bool Wait(const ScenarioCommand& command, std::string* reason);
  bool Post(const ScenarioCommand& command, std::string* reason);

  std::wstring host_folder_;
  std::wstring component_path_;
  HostWindows windows_;
  BoxHook hook_;
  BrowserRecorder recorder_;
  ReportLog report_log_;
  ComponentDriver driver_;
  size_t topic_cursor_ = 0;
};

// The second process of `post`: posts WM_COMMAND (id, arg) to the command window of host
// process pid. 0 when posted, 1 when there is no such window.
int PostFromSecondProcess(DWORD pid, uint16_t id, uint16_t arg);

}  // namespace test_host

// The mail client's side of the component: loads it by path, registers it through NSGetModule
// with a component manager whose registrar records the registration, creates the scriptable
// interface, hands the stand-in "xpcom.dll" a service manager with the observer service (or
// without it), and answers topics as the extension's script side does: "getPhishingCount" with
// SetPhishingCount inside the call, "showStatusReport" with ShowMailStatus of the current
// selection, "initToolbarStrings" with LoadResourceString of the toolbar's texts. Each topic is
// printed at once as {"topic":T,"data":D|null,"ui":B}.
//
// User-interface thread only (the thread that made it); topics from other threads are printed
// with "ui":false and answered no further. Owns its platform objects; the component's last
// reference goes with Release() or the destructor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "tests/support/test_host/scenario.h"

namespace test_host {

class ComponentDriver {
 public:
  ComponentDriver();
  ~ComponentDriver();
  ComponentDriver(const ComponentDriver&) = delete;
  ComponentDriver& operator=(const ComponentDriver&) = delete;

  // False when this build of the host has no component model to drive with.
  static bool Available();

  // Loads and creates the component; false with the reason (the Win32 error or nsresult).
  [[nodiscard]] bool Load(const std::wstring& path, bool observerService, std::string* reason);
  bool loaded() const;
  // Once loaded: the factory's refusals across the DLL boundary (another class id, an outer
  // object, a foreign interface, each with a null out pointer) and that a second instance is
  // the live component itself, printed as one {"contract":{...}} line; false when a call
  // could not be made.
  [[nodiscard]] bool CheckContract(std::string* reason);

  // The scriptable methods; false when no component is loaded.
  [[nodiscard]] bool Run(const ScenarioCommand& command, std::string* reason);
  void SetFolderCount(int32_t count) { folder_count_ = count; }

  // The topics printed so far (name, data, whether data was given).
  struct Topic {
    std::string topic;
    bool has_data;
    std::wstring data;
  };
  const std::vector<Topic>& topics() const { return topics_; }

  // Runs after each topic of the user-interface thread was printed and answered.
  void SetTopicListener(std::function<void(const std::string& topic)> listener) {
    topic_listener_ = std::move(listener);
  }
  // Faults seen while topics came in (a topic after the component's destruction).
  const std::vector<std::string>& failures() const { return failures_; }

  // Drops the component's reference; false with the reason when references stay behind or
  // its destruction took longer than kMaxReleaseMs.
  [[nodiscard]] bool Release(std::string* reason);
  // The module handle of the loaded component (its folder holds the companions).
  HMODULE module() const { return module_; }

 private:
  struct Platform;
  void OnTopic(const std::string& topic, bool hasData, const std::wstring& data, DWORD thread);

  std::unique_ptr<Platform> platform_;
  HMODULE module_ = nullptr;
  int32_t folder_count_ = 0;
  ScenarioMail selection_;
  bool has_selection_ = false;
  bool released_ = false;
  size_t registrations_printed_ = 0;
  DWORD ui_thread_;
  std::vector<Topic> topics_;
  std::vector<std::string> failures_;
  std::function<void(const std::string&)> topic_listener_;
};

// Longest time the component's last Release may take: its worker gets 5 s to end, the rest of
// the shut-down (windows, settings, database) another 5 s; longer is a hang of the mail client.
inline constexpr DWORD kMaxReleaseMs = 10000;

// The string-table texts the script side's toolbar asks for after "initToolbarStrings": the
// status button's ratings.
inline constexpr uint32_t kToolbarStringIds[] = {103, 104, 107, 105};

// {"topic":T,"data":D|null,"ui":B}; exposed for tests.
std::string TopicLine(const std::string& topic, const wchar_t* data, size_t length, bool ui);

}  // namespace test_host

// The report stand-in "Quorvane.dll" as the host sees it once the component has loaded it: its
// log printed as {"report":LINE} lines whenever the host prints (so the order holds), its events
// fired and its next RunModal's script set as the scenario says.
//
// User-interface thread only. The control belongs to the library; the host holds a load count
// of its own on the library from the first drain that finds it until Unpin, so the lines the
// component's shut-down logs (its windows closed and released, the library freed) are still
// read after the component let go of it.
#pragma once

#include <string>
#include <vector>

#include "foundation/base/scoped_handle.h"
#include "tests/support/report_library/quorvane_control.h"
#include "tests/support/test_host/json_lines.h"

namespace test_host {

class ReportLog {
 public:
  // Prints the lines logged since the last drain; nothing while the library is not loaded.
  void Drain(JsonLines* lines);
  // "Kind.Event" on the newest window of that kind; false with the reason.
  [[nodiscard]] bool Fire(const std::string& event, const std::string& domain,
                          std::string* reason);
  // Adds a step to the script of the next RunModal; a run of modal lines makes one script.
  [[nodiscard]] bool AddModalStep(const std::string& press, const std::string& fire,
                                  const std::string& text, uint32_t ms, std::string* reason);
  // The next command is no modal line: the next script starts empty.
  void EndModalScript() { steps_.clear(); }
  // After the component's destruction and a last drain: the library's own load count goes (it
  // unloads now unless the component still holds it).
  void Unpin();

 private:
  quorvane_stand_in::QuorvaneControl* Control();

  base::ScopedModule library_;
  quorvane_stand_in::QuorvaneControl* control_ = nullptr;
  std::vector<quorvane_stand_in::ModalStep> steps_;
};

}  // namespace test_host

// The host built without the component model (its layer is not part of this tree yet): every
// command that needs the component ends the run with that reason.
#include "tests/support/test_host/component_driver.h"

namespace test_host {

struct ComponentDriver::Platform {};

ComponentDriver::ComponentDriver() : ui_thread_(GetCurrentThreadId()) {}
ComponentDriver::~ComponentDriver() = default;

bool ComponentDriver::Available() { return false; }

bool ComponentDriver::Load(const std::wstring&, bool, std::string* reason) {
  *reason = "this build of the host has no component model to load the component with";
  return false;
}

bool ComponentDriver::loaded() const { return false; }

bool ComponentDriver::CheckContract(std::string* reason) {
  *reason = "load: no component loaded";
  return false;
}

bool ComponentDriver::Run(const ScenarioCommand& command, std::string* reason) {
  *reason = command.name + ": no component loaded";
  return false;
}

bool ComponentDriver::Release(std::string* reason) {
  *reason = "release: no component loaded";
  return false;
}

void ComponentDriver::OnTopic(const std::string&, bool, const std::wstring&, DWORD) {}

}  // namespace test_host

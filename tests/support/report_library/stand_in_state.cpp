#include "tests/support/report_library/stand_in_state.h"

#include <cwchar>
#include <utility>

#include "tests/support/report_library/stand_in_object.h"

namespace quorvane_stand_in {

StandInState& StandInState::Get() {
  static StandInState* state = new StandInState();  // lives until the process ends
  return *state;
}

std::string StandInState::Adopt(const std::string& kind, std::unique_ptr<StandInObject> object) {
  std::lock_guard<std::mutex> hold(lock_);
  // One counter serves all kinds: adopting kind A and then kind B gives A#1 and B#2. The name is
  // set before the object joins the list, so a search on another thread cannot meet it unnamed.
  const std::string name = kind + "#" + std::to_string(++objects_made_);
  object->SetName(name);
  objects_.push_back(std::move(object));
  return name;
}

StandInObject* StandInState::Find(const std::string& name) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& object : objects_) {
    if (object->Name() == name) return object.get();
  }
  return nullptr;
}

StandInObject* StandInState::FindByInterface(const void* window) {
  std::lock_guard<std::mutex> hold(lock_);
  // The newest first: an address freed by nobody is never reused, but stay safe.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    if ((*it)->Interface() == window) return it->get();
  }
  return nullptr;
}

std::vector<std::string> StandInState::LiveObjects() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::string> names;
  for (const auto& object : objects_) {
    if (!object->IsReleased()) names.push_back(object->Name());
  }
  return names;
}

// Objects are appended as they are adopted, so walking backwards meets the newest first. Released
// objects count as well; an unknown kind gives an empty string.
std::string StandInState::Newest(const std::string& kind) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    if ((*it)->Kind() == kind) return (*it)->Name();
  }
  return std::string();
}

int StandInState::DestroyLiveWindows() {
  // The pointers are collected under the lock and used after it is dropped, because Breach locks
  // again and destroying a window sends messages. They stay valid because objects_ never drops an
  // entry.
  std::vector<StandInObject*> live;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& object : objects_) {
      if (!object->IsReleased()) live.push_back(object.get());
    }
  }
  for (StandInObject* object : live) {
    Breach("alive at FreeLibrary: " + object->Name());
    object->DestroyWindowNow();
  }
  return static_cast<int>(live.size());
}

void StandInState::Log(const std::string& object, const std::string& line) {
  std::lock_guard<std::mutex> hold(lock_);
  log_ += std::to_string(++sequence_);
  log_ += ' ';
  log_ += object;
  log_ += ' ';
  log_ += line;
  log_ += '\n';
}

std::string StandInState::LogText() {
  std::lock_guard<std::mutex> hold(lock_);
  return log_;
}

void StandInState::ClearLog() {
  std::lock_guard<std::mutex> hold(lock_);
  // The sequence number runs on: after five lines and a clear, the next line is numbered 6.
  log_.clear();
}

void StandInState::Breach(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  breaches_.push_back(text);
}

std::vector<std::string> StandInState::Breaches() {
  std::lock_guard<std::mutex> hold(lock_);
  return breaches_;
}

void StandInState::ClearBreaches() {
  std::lock_guard<std::mutex> hold(lock_);
  breaches_.clear();
}

void StandInState::SetFault(const std::string& operation, Fault fault) {
  std::lock_guard<std::mutex> hold(lock_);
  // Only real faults are stored; FaultOf reads a missing entry as kNone.
  if (fault == Fault::kNone) {
    faults_.erase(operation);
  } else {
    faults_[operation] = fault;
  }
}

Fault StandInState::FaultOf(const std::string& operation) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto it = faults_.find(operation);
  return it == faults_.end() ? Fault::kNone : it->second;
}

void StandInState::ClearFaults() {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.clear();
}

void StandInState::SetModalScript(std::vector<ModalStep> steps) {
  std::lock_guard<std::mutex> hold(lock_);
  script_ = std::move(steps);
}

std::vector<ModalStep> StandInState::TakeModalScript() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<ModalStep> steps;
  // The swap leaves script_ empty, so a script runs in one modal loop only.
  steps.swap(script_);
  return steps;
}

std::wstring StandInState::SnapshotFolder() {
  wchar_t folder[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(kSnapshotVariable, folder, MAX_PATH);
  // Zero means unset or empty. A value that does not fit returns the size it needs, at least
  // MAX_PATH, and the buffer is then not usable.
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  return std::wstring(folder, n);
}

uint32_t StandInState::NextSnapshot() {
  std::lock_guard<std::mutex> hold(lock_);
  return ++snapshots_;
}

}  // namespace quorvane_stand_in

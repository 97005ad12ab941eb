// The stand-in report library's process-wide state: the log, the breaches, the objects it made
// (kept until the library unloads, so that a call after Release is reported instead of reaching
// freed memory), the faults tests asked for and the script of the next RunModal. Any thread may
// call; the lock is held only while the state is copied or changed, never while a window or an
// event runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/report_library/quorvane_control.h"

namespace quorvane_stand_in {

class StandInObject;

class StandInState {
 public:
  static StandInState& Get();

  // Takes ownership; gives the object's name "<kind>#<n>".
  std::string Adopt(const std::string& kind, std::unique_ptr<StandInObject> object);
  StandInObject* Find(const std::string& name);
  StandInObject* FindByInterface(const void* window);
  std::vector<std::string> LiveObjects();
  std::string Newest(const std::string& kind);
  // Live objects' windows, destroyed before the library unloads (their window procedure goes
  // with it); the objects alive then are breaches.
  int DestroyLiveWindows();

  void Log(const std::string& object, const std::string& line);
  std::string LogText();
  void ClearLog();
  void Breach(const std::string& text);
  std::vector<std::string> Breaches();
  void ClearBreaches();

  void SetFault(const std::string& operation, Fault fault);
  Fault FaultOf(const std::string& operation);
  void ClearFaults();

  void SetModalScript(std::vector<ModalStep> steps);
  std::vector<ModalStep> TakeModalScript();

  // The folder of BAITWARD_REPORT_SNAPSHOTS ("" when unset) and the next file's sequence.
  std::wstring SnapshotFolder();
  uint32_t NextSnapshot();

 private:
  StandInState() = default;

  std::mutex lock_;
  uint32_t sequence_ = 0;
  uint32_t objects_made_ = 0;
  uint32_t snapshots_ = 0;
  std::string log_;
  std::vector<std::string> breaches_;
  std::vector<std::unique_ptr<StandInObject>> objects_;
  std::map<std::string, Fault> faults_;
  std::vector<ModalStep> script_;
};

}  // namespace quorvane_stand_in

// The stand-in WHOIS library's process-wide state: the script, the counters the tests read,
// and the gate that blocked queries wait at. Every member may be called from any thread. The
// lock is held only for copying and counting, never while a query waits (a worker ended by
// force inside a query must not leave it taken).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/base/platform.h"
#include "tests/support/whois_library/whois_script.h"

namespace whois_stand_in {

class StandInState {
 public:
  static StandInState& Get();

  // Replaces the script with the lines of text and closes the gate again; the lines skipped.
  int32_t SetScript(const char* text);
  // Reads the file named by kScriptVariable into the script, once per load of the library.
  void LoadScriptFileOnce();
  void ResetCounters();

  // Counts a query of domain and gives its script line (null when unscripted).
  std::shared_ptr<const ScriptEntry> BeginQuery(const char* domain);
  int32_t QueryCount(const char* domain);

  // Blocked queries wait until ReleaseBlocked; the gate stays open until the next SetScript.
  void WaitAtGate();
  void ReleaseBlocked();

  void CountReset() { reset_calls_.fetch_add(1); }
  int32_t ResetCalls() const { return reset_calls_.load(); }
  void RecordProxy(const char* host, uint16_t port);
  // The number of SetProxy calls; the last host (truncated to size) and port.
  int32_t LastProxy(char* host, int32_t size, int32_t* port);
  int32_t SkippedLines() const { return skipped_lines_.load(); }

  void ObjectMade() { live_objects_.fetch_add(1); }
  void ObjectGone() { live_objects_.fetch_sub(1); }
  int32_t LiveObjects() const { return live_objects_.load(); }

  static constexpr char kScriptVariable[] = "BAITWARD_WHOIS_SCRIPT";

 private:
  StandInState();

  std::mutex lock_;
  ScriptMap script_;
  std::map<std::string, int32_t> queries_;
  std::string proxy_host_;
  int32_t proxy_port_ = 0;
  int32_t proxy_calls_ = 0;
  bool file_read_ = false;
  HANDLE gate_;  // manual-reset event, open while set; lives as long as the process
  std::atomic<int32_t> reset_calls_{0};
  std::atomic<int32_t> skipped_lines_{0};
  std::atomic<int32_t> live_objects_{0};
};

}  // namespace whois_stand_in

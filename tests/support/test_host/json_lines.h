// The host's standard output: one JSON object per line, written and flushed at once. Before
// each line the drains run (the report stand-in's log, the browser recorder's log), so that
// every line appears in the order its event happened; the host also drains after each scenario
// command, after each topic's answer and before the component's destruction, so the lines the
// component prints itself fall in their place too.
//
// User-interface thread only. The drains are owned by whoever registers them and must stay
// valid until they are removed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test_host {

class JsonLines {
 public:
  using DrainFunction = std::function<void(JsonLines*)>;

  static JsonLines& Instance();

  // Runs the drains, then writes line and "\n".
  void Print(const std::string& line);
  // Runs the drains only (before the host waits or ends).
  void Drain();

  void AddDrain(DrainFunction drain) { drains_.push_back(std::move(drain)); }
  void ClearDrains() { drains_.clear(); }

 private:
  // Writes line without running the drains: what a drain itself prints.
  friend class DrainedLine;
  void Write(const std::string& line);

  std::vector<DrainFunction> drains_;
  bool draining_ = false;
};

// What a drain prints: written directly, since the drains run already.
class DrainedLine {
 public:
  static void Print(JsonLines* lines, const std::string& line) { lines->Write(line); }
};

}  // namespace test_host

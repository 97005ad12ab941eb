// The browser as the component meets it: the prefix's "http" and "https" protocol handlers
// (HKCU\Software\Classes\<scheme>\shell\open\command) start baitward-open-recorder.exe, which
// appends the address to a log; the host prints each new line of that log as {"open":URL}.
//
// User-interface thread only. The registry values stay after the host ends (the prefix is the
// tests' fixture); the log file is the host's own and removed by it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/base/platform.h"

namespace test_host {

class BrowserRecorder {
 public:
  // log: the file the recorder appends to; recorder: the recorder program's full path.
  BrowserRecorder(std::wstring log, std::wstring recorder);
  ~BrowserRecorder();

  // Points both schemes at the recorder and starts an empty log. False with the Win32 error.
  [[nodiscard]] bool Register(DWORD* error);

  // Prints every complete line that arrived since the last call; returns how many.
  size_t Drain();
  // The addresses printed so far, for waits.
  bool HasOpened(const std::string& url) const;

  // The command line stored for a scheme; exposed for tests.
  std::wstring CommandLine() const;

 private:
  std::wstring log_;
  std::wstring recorder_;
  uint64_t offset_ = 0;
  std::string partial_;
  std::string opened_;  // every address printed, each ended by "\n"
};

}  // namespace test_host

// Runs the proxy probe in a folder of the test's making, so that each scenario gets a fresh
// process whose own folder holds exactly the files the scenario wants beside the proxy.
#pragma once

#include <string>

#include "foundation/base/platform.h"

namespace storage {

namespace proxy_test {

// The folder of the running test program, with its final backslash (where the build puts
// sqlite3.dll, the probe and the library variants).
std::wstring ProgramFolder();

// A new empty folder under the temporary folder, removed with its files at the end. With a
// length, the folder's path (final backslash included) has exactly that many characters.
class ScratchFolder {
 public:
  explicit ScratchFolder(size_t length = 0);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return ok_; }
  const std::wstring& path() const { return path_; }  // with its final backslash
  bool CopyIn(const std::wstring& source, const wchar_t* name);

 private:
  std::wstring root_;  // the first folder made; removed with everything below it
  std::wstring path_;
  bool ok_;
};

struct ProbeResult {
  DWORD exitCode;
  std::string output;
};

// Runs program with the arguments (a command line tail), waiting at most 60 s.
ProbeResult RunProgram(const std::wstring& program, const std::wstring& arguments);

}  // namespace proxy_test

}  // namespace storage

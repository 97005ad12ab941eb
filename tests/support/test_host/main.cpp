// baitward-test-host.exe: plays the mail client for the component.
//
//   baitward-test-host.exe SCENARIO      runs the scenario; prints JSON lines on standard
//                                        output, reasons on standard error; exit status 0
//                                        when every wait held, 1 otherwise, 2 for a scenario
//                                        it cannot read (naming the line)
//   baitward-test-host.exe --post PID ID ARG
//                                        the second process of `post`: posts WM_COMMAND to
//                                        the command window of host process PID
//
// The main thread is the mail client's user-interface thread.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/base/scoped_handle.h"
#include "tests/support/test_host/host_run.h"
#include "tests/support/test_host/scenario.h"

namespace {

bool ReadFileBytes(const wchar_t* path, std::string* bytes) {
  base::ScopedKernelHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
  if (!file.IsValid()) return false;
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.Get(), &size) ||
      size.QuadPart > static_cast<LONGLONG>(test_host::kMaxScenarioBytes))
    return false;
  bytes->resize(static_cast<size_t>(size.QuadPart));
  DWORD got = 0;
  return bytes->empty() ||
         (ReadFile(file.Get(), bytes->data(), static_cast<DWORD>(bytes->size()), &got, nullptr) &&
          got == bytes->size());
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return narrow;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 5 && std::wstring(argv[1]) == L"--post") {
    return test_host::PostFromSecondProcess(
        static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)),
        static_cast<uint16_t>(std::wcstoul(argv[3], nullptr, 10)),
        static_cast<uint16_t>(std::wcstoul(argv[4], nullptr, 10)));
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: baitward-test-host SCENARIO | --post PID ID ARG\n");
    return static_cast<int>(test_host::HostStatus::kBadScenario);
  }
  const std::wstring path = argv[1];
  std::string text;
  if (!ReadFileBytes(path.c_str(), &text)) {
    std::fprintf(stderr, "%s: the scenario cannot be read\n", Narrow(path).c_str());
    return static_cast<int>(test_host::HostStatus::kBadScenario);
  }
  std::vector<test_host::ScenarioCommand> commands;
  test_host::ScenarioError error;
  if (!test_host::ParseScenario(text, FolderOf(path), &commands, &error)) {
    std::fprintf(stderr, "%s:%d: %s\n", Narrow(path).c_str(), error.line, error.reason.c_str());
    return static_cast<int>(test_host::HostStatus::kBadScenario);
  }
  wchar_t self[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    std::fprintf(stderr, "test host: its own path is unknown\n");
    return static_cast<int>(test_host::HostStatus::kFailed);
  }
  test_host::HostRun run(FolderOf(self));
  return static_cast<int>(run.Execute(commands));
}

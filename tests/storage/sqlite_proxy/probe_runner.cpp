/*
 * Creates temporary folders of a chosen path length, copies files into them, and runs a program
 * while capturing its output. ScratchFolder does its work in the constructor and reports success
 * through ok(), and its destructor deletes the whole tree, so the object must outlive any program
 * run from it. RunProgram puts the child's output and error streams on one pipe, reads that to its
 * end and only then collects the exit code.
 */
#include "tests/storage/sqlite_proxy/probe_runner.h"

#include <vector>

#include "foundation/base/scoped_handle.h"

namespace storage {

namespace proxy_test {

namespace {

// Long paths are reached through the \\?\ form, which has no length limit.
std::wstring Long(const std::wstring& path) { return L"\\\\?\\" + path; }

// The folder must end with a backslash, since names are appended directly. Contents go first
// because RemoveDirectoryW removes only empty folders. A folder that doesn't exist is simply
// passed over.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Long(folder + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(folder + name + L"\\");
      else
        DeleteFileW(Long(folder + name).c_str());
    } while (FindNextFileW(search, &found));
    // An open search handle would keep the folder from being removed.
    FindClose(search);
  }
  RemoveDirectoryW(Long(folder).c_str());
}

}  // namespace

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.rfind(L'\\') + 1);
}

ScratchFolder::ScratchFolder(size_t length) : ok_(false) {
  static LONG counter = 0;
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  // GetTempPathW returns the size it needs when the buffer is too small. Returning here leaves
  // root_ empty, so the destructor deletes nothing.
  if (n == 0 || n >= MAX_PATH) return;
  root_ = std::wstring(temp, n) + L"bw-proxy-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(InterlockedIncrement(&counter)) + L"\\";
  // Process ids are reused, and a leftover folder of the same name would make CreateDirectoryW
  // fail.
  RemoveTree(root_);
  if (!CreateDirectoryW(Long(root_).c_str(), nullptr)) return;
  path_ = root_;
  if (length > path_.size()) {
    // Fill up with folders of at most 200 characters until the length is reached.
    while (path_.size() < length) {
      const size_t rest = length - path_.size() - 1;  // room for the name before its "\"
      // Taking 100 instead of 200 always leaves room for another name. With rest = 201, a name of
      // 200 would leave one character, just the backslash; a name of 100 leaves 101, which the
      // next folder fills exactly.
      const size_t name = rest > 200 ? 100 : rest;
      if (name == 0) return;
      path_ += std::wstring(name, L'd') + L"\\";
      if (!CreateDirectoryW(Long(path_).c_str(), nullptr)) return;
    }
  }
  // A length shorter than the root's own path can't be met and leaves ok_ false.
  ok_ = length == 0 || path_.size() == length;
}

ScratchFolder::~ScratchFolder() {
  if (!root_.empty()) RemoveTree(root_);
}

bool ScratchFolder::CopyIn(const std::wstring& source, const wchar_t* name) {
  return CopyFileW(Long(source).c_str(), Long(path_ + name).c_str(), FALSE) != 0;
}

ProbeResult RunProgram(const std::wstring& program, const std::wstring& arguments) {
  // The exit code stays -1 if the program can't be started or is terminated after the wait; the 99
  // given to TerminateProcess isn't reported.
  ProbeResult result = {static_cast<DWORD>(-1), std::string()};
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  base::ScopedKernelHandle read;
  base::ScopedKernelHandle write;
  if (!CreatePipe(read.Receive(), write.Receive(), &inherit, 0)) return result;
  // Both pipe ends were created inheritable, but the child should receive only the write end.
  SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write.Get();
  startup.hStdError = write.Get();
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  // CreateProcessW may modify the command line, so it gets a writable, null-terminated copy.
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(0);
  PROCESS_INFORMATION started = {};
  const BOOL ok = CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &started);
  write.Reset();  // the child holds its own copy; the pipe ends when the child's closes
  if (!ok) {
    result.output = "the program could not be started";
    return result;
  }
  const base::ScopedKernelHandle process(started.hProcess);
  const base::ScopedKernelHandle thread(started.hThread);
  char chunk[512];
  DWORD got = 0;
  // Read until the child closes its end, so a chatty child never blocks on a full pipe.
  while (ReadFile(read.Get(), chunk, sizeof(chunk), &got, nullptr) && got > 0)
    result.output.append(chunk, got);
  if (WaitForSingleObject(process.Get(), 60000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.Get(), &result.exitCode);
  else
    TerminateProcess(process.Get(), 99);
  return result;
}

}  // namespace proxy_test

}  // namespace storage

// Where the report manager finds the library: beside the component, also in a folder whose
// name the ANSI code page cannot write; no library, or a DLL of that name without the export,
// leave every window out. Each case runs this program as a copy in a folder of its own (with
// the runtime and the case's "Quorvane.dll"), where the child case below answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/base/platform.h"
#include "windows/reports/report_manager.h"

namespace windows {
namespace {

constexpr wchar_t kCaseVariable[] = L"BAITWARD_REPORT_LOADING_CASE";

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\') + 1); }

// The child: the manager as the core makes it, and what it can show.
TEST(ReportLoadingChild, AnswersItsCase) {
  wchar_t value[32] = {};
  if (GetEnvironmentVariableW(kCaseVariable, value, 32) == 0) {
    GTEST_SKIP() << "runs as a copy of the program, started by ReportLoadingTest";
  }
  const bool present = std::wstring(value) == L"present";
  ReportManager manager;
  manager.Init(nullptr, nullptr, nullptr);
  EXPECT_EQ(present, manager.ShowMessage(L"Information", L"loaded", 0, 0));
  mail::MailItem* mail = new mail::MailItem();
  EXPECT_EQ(present, manager.ShowStatusReport(mail));
  // With the report hidden the details are built and released unseen.
  EXPECT_TRUE(manager.CloseWindows(false));
  EXPECT_EQ(present, manager.ShowEmailDetails(mail));
  EXPECT_FALSE(manager.ShowWhois(L"a.example")) << "no database";
  EXPECT_TRUE(manager.CloseWindows(true));
  manager.Unload();
  mail->Release();
  // Tells the parent that the case ran here (a skipped case ends with success too).
  const HANDLE done = CreateFileW((FolderOf(ProgramPath()) + L"answered").c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_ALWAYS, 0, nullptr);
  if (done != INVALID_HANDLE_VALUE) CloseHandle(done);
}

TEST(ReportLoadingTest, LibraryBesideTheComponent) {
  struct Case {
    const char* what;
    const wchar_t* name;        // the case the child answers
    const wchar_t* folder;      // below bin\report_loading
    const wchar_t* libraryCopy; // copied as Quorvane.dll; null: none
  } cases[] = {
      {"no library", L"none", L"none", nullptr},
      {"a DLL without the export", L"noexport", L"noexport", L"Tessilyn.dll"},
      {"a folder named with a CJK letter", L"present", L"\u4e2d\u6587", L"Quorvane.dll"},
  };
  const std::wstring bin = FolderOf(ProgramPath());
  CreateDirectoryW((bin + L"report_loading").c_str(), nullptr);
  for (const Case& c : cases) {
    const std::wstring folder = bin + L"report_loading\\" + c.folder + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring program = folder + L"report_manager_tests.exe";
    ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), program.c_str(), FALSE)) << c.what;
    for (const wchar_t* runtime : {L"libgcc_s_dw2-1.dll", L"libstdc++-6.dll", L"libwinpthread-1.dll"}) {
      ASSERT_TRUE(CopyFileW((bin + runtime).c_str(), (folder + runtime).c_str(), FALSE)) << c.what;
    }
    DeleteFileW((folder + L"Quorvane.dll").c_str());
    DeleteFileW((folder + L"answered").c_str());
    if (c.libraryCopy != nullptr) {
      ASSERT_TRUE(CopyFileW((bin + c.libraryCopy).c_str(), (folder + L"Quorvane.dll").c_str(), FALSE))
          << c.what;
    }
    ASSERT_TRUE(SetEnvironmentVariableW(kCaseVariable, c.name));
    std::wstring command =
        L"\"" + program + L"\" --gtest_filter=ReportLoadingChild.AnswersItsCase";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process))
        << c.what;
    SetEnvironmentVariableW(kCaseVariable, nullptr);
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    EXPECT_EQ(WAIT_OBJECT_0, waited) << c.what;
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(0u, code) << c.what;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"answered").c_str()))
        << c.what << ": the child ran its case";
  }
}

}  // namespace
}  // namespace windows

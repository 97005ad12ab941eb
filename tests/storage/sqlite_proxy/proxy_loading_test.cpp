// How the proxy finds and loads the library: each case runs the probe as a fresh process
// from a folder that holds what the case needs beside it.
#include <gtest/gtest.h>

#include "tests/storage/sqlite_proxy/probe_runner.h"

namespace storage {

namespace proxy_test {
namespace {

const wchar_t kProbe[] = L"sqlite_proxy_probe.exe";

std::wstring RealLibrary() { return ProgramFolder() + L"sqlite3.dll"; }
std::wstring Variant(const wchar_t* name) {
  return ProgramFolder() + L"sqlite_variants\\" + name + L"\\sqlite3.dll";
}

void ExpectProbePasses(const ScratchFolder& folder, const wchar_t* probeName,
                       const std::wstring& arguments) {
  const ProbeResult result = RunProgram(folder.path() + probeName, arguments);
  EXPECT_EQ(result.exitCode, 0u) << result.output;
}

TEST(ProxyLoading, WithoutLibraryEveryCallFailsToLoadUntilTheFileAppears) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  ASSERT_TRUE(folder.CopyIn(ProgramFolder() + kProbe, kProbe));
  ExpectProbePasses(folder, kProbe, L"missing-library \"" + RealLibrary() + L"\"");
}

TEST(ProxyLoading, LibraryLackingOneEntryFailsThatEntryOnly) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  ASSERT_TRUE(folder.CopyIn(ProgramFolder() + kProbe, kProbe));
  ASSERT_TRUE(folder.CopyIn(Variant(L"sqlite3_missing_export"), L"sqlite3.dll"));
  ExpectProbePasses(folder, kProbe, L"missing-export");
}

TEST(ProxyLoading, FirstCallsAtOnceLoadTheLibraryOnce) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  ASSERT_TRUE(folder.CopyIn(ProgramFolder() + kProbe, kProbe));
  ASSERT_TRUE(folder.CopyIn(Variant(L"sqlite3_slow_attach"), L"sqlite3.dll"));
  ExpectProbePasses(folder, kProbe, L"first-calls-at-once");
}

// The folder, final backslash included, may have 247 characters: with "sqlite3.dll" and its
// zero the path then just fits into 260.
TEST(ProxyLoading, FolderLengthLimit) {
  const struct {
    size_t length;
    const wchar_t* scenario;
  } cases[] = {{247, L"folder-longest"}, {248, L"folder-too-long"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ScratchFolder folder(c.length);
    ASSERT_TRUE(folder.ok());
    ASSERT_EQ(folder.path().size(), c.length);
    // A short name keeps the program's own path below 260.
    ASSERT_TRUE(folder.CopyIn(ProgramFolder() + kProbe, L"p.exe"));
    ASSERT_TRUE(folder.CopyIn(RealLibrary(), L"sqlite3.dll"));
    ExpectProbePasses(folder, L"p.exe", c.scenario);
  }
}

}  // namespace
}  // namespace proxy_test

}  // namespace storage

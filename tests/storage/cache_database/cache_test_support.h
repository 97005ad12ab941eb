// Helpers of the cache database tests: the database file under the application-data folder, a
// second connection that looks at the file from outside, a clock that tests move by hand, and
// a temporary application-data folder set through the user's shell-folder registry value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/cache_database/cache_database.h"
#include "tests/support/cache_files/cache_files.h"

namespace storage {

namespace cache_test {

using ::storage::testing::AppDataFolder;
using ::storage::testing::CacheFilePath;
using ::storage::testing::DeleteCacheFile;
bool FileExists(const std::string& ansiPath);
std::string ReadFileBytes(const std::string& ansiPath);
void WriteFileBytes(const std::string& ansiPath, const std::string& bytes);

// While it lives, CacheClockNow answers Now(); Set and Advance move it.
class ManualClock {
 public:
  explicit ManualClock(int32_t start);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Set(int32_t now);
  void Advance(int32_t seconds);
  int32_t Now() const;
};

using Rows = std::vector<std::vector<std::string>>;

// A connection of its own to a database file, for looking at and changing what the cache
// database wrote. NULL values read as "<null>".
class Inspector {
 public:
  explicit Inspector(const std::string& ansiPath);
  int Exec(const std::string& sql);
  Rows Query(const std::string& sql);
  std::string Text(const std::string& sql);  // first column of the first row
  int Int(const std::string& sql);
  std::vector<std::string> Tables();
  // Name and creating statement of every table, as SQLite keeps them.
  Rows Schema();

 private:
  CppSQLite3DB db_;
};

// Points the current user's application-data folder at another folder (created if needed)
// and puts the old setting back when it goes.
class AppDataOverride {
 public:
  explicit AppDataOverride(const std::wstring& folder);
  ~AppDataOverride();
  AppDataOverride(const AppDataOverride&) = delete;
  AppDataOverride& operator=(const AppDataOverride&) = delete;

 private:
  bool had_value_;
  unsigned long old_type_;
  std::vector<unsigned char> old_value_;
};

// A scratch folder below the system's temporary folder, removed with its contents at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::wstring& name);
  ~ScratchFolder();
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

// Makes the folder and every missing folder above it; false when it is not there afterwards.
bool MakeFolders(const std::wstring& path);
// Removes a folder with everything in it.
void RemoveFolderTree(const std::wstring& path);

// Wide path to ANSI and UTF-8.
std::string ToAnsi(const std::wstring& text);
std::string ToUtf8(const std::wstring& text);

const int32_t kStart = 1700000000;  // the clock at the start of every fixture
const int32_t kDay = 86400;
const int32_t kFourteenDays = 1209600;

// A fresh database file of the test's own, opened and with its tables made at kStart.
class CacheFixture : public ::testing::Test {
 protected:
  CacheFixture();
  void SetUp() override;
  void TearDown() override;

  // Another object on the same file, as at the next start of the component.
  void Reopen();
  Inspector& File();

  ManualClock clock_;
  std::string file_name_;
  std::unique_ptr<CacheDatabase> db_;
  std::unique_ptr<Inspector> file_;
};

}  // namespace cache_test

}  // namespace storage

/*
 * Gives the cache tests a controlled surrounding: a clock set by hand, scratch folders, a
 * temporary replacement of the user's AppData setting, and a direct SQL view of the database file.
 * CacheFixture ties these together, opening a fresh database named after the running test and
 * deleting it afterwards. Inspector reads the same file over its own connection, so tests can
 * compare what the cache reports with what is stored. Both connections have to be let go before
 * the file is deleted.
 */
#include "tests/storage/cache_database/cache_test_support.h"

#include <shlobj.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "foundation/base/platform.h"
#include "storage/cache_database/ansi_text.h"
#include "storage/cache_database/cache_clock.h"
#include "storage/sqlite_wrapper/sqlite_wrapper.h"

namespace storage {

namespace cache_test {

namespace {

// The clock source is a plain function without a context argument, so the time has to be global.
// ManualClock objects therefore share one time.
std::atomic<int32_t> g_now{0};
int32_t ManualNow() { return g_now.load(); }

const wchar_t kShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

}  // namespace

// The result of the create call is ignored because a folder that already exists is fine too. The
// attributes decide, and a file of that name counts as failure.
bool MakeFolders(const std::wstring& path) {
  SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Works depth first, because RemoveDirectoryW removes a folder just when it is empty.
void RemoveFolderTree(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Following these two entries would recurse into the same folder again or climb to its
      // parent. In a do-while loop, continue still runs FindNextFileW.
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveFolderTree(child);
      } else {
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &found));
    // An open search handle can keep the folder from being removed, so it is closed first.
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

namespace {

// SQLite takes file names in UTF-8, while the tests hold them in the ANSI code page.
std::string Utf8Path(const std::string& ansiPath) {
  std::string utf8;
  EXPECT_TRUE(AnsiToUtf8(ansiPath.c_str(), &utf8)) << ansiPath;
  return utf8;
}

std::string Sanitized(std::string name) {
  for (char& c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
  }
  return name;
}

}  // namespace

bool FileExists(const std::string& ansiPath) {
  return GetFileAttributesA(ansiPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFileBytes(const std::string& ansiPath) {
  std::ifstream in(ansiPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& ansiPath, const std::string& bytes) {
  std::ofstream out(ansiPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ManualClock::ManualClock(int32_t start) {
  // The time is set before the source is installed, so the first reading already gives start.
  g_now = start;
  SetCacheClockSource(&ManualNow);
}

ManualClock::~ManualClock() { SetCacheClockSource(nullptr); }

void ManualClock::Set(int32_t now) { g_now = now; }
void ManualClock::Advance(int32_t seconds) { g_now += seconds; }
int32_t ManualClock::Now() const { return g_now.load(); }

Inspector::Inspector(const std::string& ansiPath) { db_.open(Utf8Path(ansiPath).c_str()); }

int Inspector::Exec(const std::string& sql) { return db_.execDML(sql.c_str()); }

Rows Inspector::Query(const std::string& sql) {
  Rows rows;
  CppSQLite3Query query = db_.execQuery(sql.c_str());
  for (; !query.eof(); query.nextRow()) {
    std::vector<std::string> row;
    for (int i = 0; i < query.numFields(); ++i) {
      const char* value = query.fieldValue(i);
      // SQL NULL arrives as a null pointer and gets a visible marker, which keeps it apart from an
      // empty text.
      row.push_back(value ? value : "<null>");
    }
    rows.push_back(row);
  }
  return rows;
}

std::string Inspector::Text(const std::string& sql) {
  const Rows rows = Query(sql);
  return rows.empty() || rows[0].empty() ? std::string("<no row>") : rows[0][0];
}

// A missing row gives "<no row>", which atoi turns into 0; use Text where the difference matters.
int Inspector::Int(const std::string& sql) { return std::atoi(Text(sql).c_str()); }

std::vector<std::string> Inspector::Tables() {
  std::vector<std::string> names;
  for (const auto& row :
       Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;"))
    names.push_back(row[0]);
  return names;
}

Rows Inspector::Schema() {
  return Query("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name;");
}

AppDataOverride::AppDataOverride(const std::wstring& folder) : had_value_(false), old_type_(0) {
  // The shell hands out only a folder that exists.
  EXPECT_TRUE(MakeFolders(folder));
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0,
                                           KEY_READ | KEY_WRITE, nullptr, &key, nullptr));
  DWORD type = 0;
  DWORD size = 0;
  // The first query fetches just the size, the second the data. The type is kept as well, so that
  // the destructor can restore the value exactly as it was stored.
  if (RegQueryValueExW(key, L"AppData", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    old_value_.resize(size);
    if (RegQueryValueExW(key, L"AppData", nullptr, &type, old_value_.data(), &size) ==
        ERROR_SUCCESS) {
      had_value_ = true;
      old_type_ = type;
      old_value_.resize(size);
    }
  }
  EXPECT_EQ(ERROR_SUCCESS,
            RegSetValueExW(key, L"AppData", 0, REG_EXPAND_SZ,
                           reinterpret_cast<const BYTE*>(folder.c_str()),
                           static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))));
  RegCloseKey(key);
}

AppDataOverride::~AppDataOverride() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  if (had_value_) {
    RegSetValueExW(key, L"AppData", 0, old_type_, old_value_.data(),
                   static_cast<DWORD>(old_value_.size()));
  } else {
    // There was no value before, so restoring means removing the one that was set.
    RegDeleteValueW(key, L"AppData");
  }
  RegCloseKey(key);
}

ScratchFolder::ScratchFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + name;
  // Clears what an interrupted earlier run may have left behind.
  RemoveFolderTree(path_);
  CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveFolderTree(path_); }

std::string ToAnsi(const std::wstring& text) {
  // With -1 as the length, the size includes the terminator: "abc" gives 4, and the final resize
  // brings the string back to 3. A failed conversion gives 0 and ends as an empty string.
  const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

std::string ToUtf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

// The clock is in place before SetUp opens the database, so that work already runs on manual time.
CacheFixture::CacheFixture() : clock_(kStart) {}

void CacheFixture::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  file_name_ =
      "test_" + Sanitized(std::string(info->test_suite_name()) + "_" + info->name()) + ".db";
  DeleteCacheFile(file_name_);
  db_.reset(new CacheDatabase);
  ASSERT_EQ(kCacheDone, db_->Open(file_name_.c_str()));
  ASSERT_EQ(kCacheDone, db_->CreateTables());
}

void CacheFixture::TearDown() {
  // Windows does not normally delete a file that SQLite still holds open, so both objects go
  // before DeleteCacheFile.
  file_.reset();
  db_.reset();
  DeleteCacheFile(file_name_);
}

void CacheFixture::Reopen() {
  file_.reset();
  // The old database object is destroyed here, before Open runs on the new one. CreateTables is
  // not called again, so a test sees what was stored earlier.
  db_.reset(new CacheDatabase);
  ASSERT_EQ(kCacheDone, db_->Open(file_name_.c_str()));
}

Inspector& CacheFixture::File() {
  // Opened on first use and then kept. A reference from here ends with Reopen or TearDown, which
  // destroy the object.
  if (!file_) file_.reset(new Inspector(CacheFilePath(file_name_)));
  return *file_;
}

}  // namespace cache_test

}  // namespace storage

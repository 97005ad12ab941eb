/*
 * Checks how a folder path is divided into a root that must already exist and the levels below it,
 * and how those levels are made on disk. The root test works on strings alone, while the others
 * let CreateFolderPath work inside a ScratchFolder, which removes everything again when the test
 * ends. The results on disk are looked up through the Windows API and not through the code under
 * test.
 */
#include "storage/cache_database/folder_path.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/base/platform.h"
#include "tests/storage/cache_database/cache_test_support.h"

namespace storage {

using namespace cache_test;

TEST(FolderPathTest, RootsAreNeverCreated) {
  const struct {
    const char* path;
    const char* root;
  } cases[] = {
      {"C:\\Users\\a\\AppData\\Roaming\\Baitward\\", "C:\\"},
      {"c:\\Baitward\\", "c:\\"},
      {"\\\\server\\share\\profiles\\a\\Baitward\\", "\\\\server\\share\\"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"\\\\?\\C:\\Users\\Baitward\\", "\\\\?\\C:\\"},
      {"\\\\?\\UNC\\server\\share\\a\\Baitward\\", "\\\\?\\UNC\\server\\share\\"},
      {"\\Users\\Baitward\\", "\\"},
      {"relative\\Baitward\\", ""},
  };
  for (const auto& c : cases) {
    // The returned length is used to cut the root off the front, so "C:\" stands for 3 and a
    // relative path, with nothing to skip, for 0.
    EXPECT_EQ(std::string(c.root), std::string(c.path, FolderPathRootLength(c.path))) << c.path;
  }
}

TEST(FolderPathTest, MakesEveryMissingLevelAndToleratesExistingOnes) {
  ScratchFolder scratch(L"baitward_folders");
  const std::string base = ToAnsi(scratch.Path());
  ASSERT_TRUE(CreateFolderPath((base + "\\one\\").c_str()));
  ASSERT_TRUE(CreateFolderPath((base + "\\one\\two\\three\\").c_str()));
  // Repeating the call with nothing left to make must still succeed, since the folder exists at
  // every start after the first.
  EXPECT_TRUE(CreateFolderPath((base + "\\one\\two\\three\\").c_str()));
  const DWORD attributes = GetFileAttributesA((base + "\\one\\two\\three").c_str());
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// "\\?\" paths begin with prefixes ("", "\", "\\?") that no system can create.
TEST(FolderPathTest, LongPathFormWorks) {
  ScratchFolder scratch(L"baitward_long_form");
  const std::string path = "\\\\?\\" + ToAnsi(scratch.Path()) + "\\a\\Baitward\\";
  EXPECT_TRUE(CreateFolderPath(path.c_str()));
  // Looked up by its ordinary path, to show that the long form reached the same folder.
  EXPECT_NE(INVALID_FILE_ATTRIBUTES,
            GetFileAttributesA((ToAnsi(scratch.Path()) + "\\a\\Baitward").c_str()));
}

TEST(FolderPathTest, FileWhereAFolderShouldBeFails) {
  ScratchFolder scratch(L"baitward_blocked");
  const std::string base = ToAnsi(scratch.Path());
  WriteFileBytes(base + "\\Baitward", "not a folder");
  // A file of that name also makes "already exists" true, so existence alone must not count as
  // success, neither for the last level nor for one above it.
  EXPECT_FALSE(CreateFolderPath((base + "\\Baitward\\").c_str()));
  EXPECT_FALSE(CreateFolderPath((base + "\\Baitward\\below\\").c_str()));
}

}  // namespace storage

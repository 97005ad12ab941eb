#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/base/platform.h"

namespace {

struct Library {
  HMODULE module = LoadLibraryW(L"throwing_library.dll");
  ~Library() {
    if (module) FreeLibrary(module);
  }
};

}  // namespace

TEST(CrossModuleTest, ExceptionAndStringsPassBetweenModules) {
  Library library;
  ASSERT_NE(nullptr, library.module) << GetLastError();
  using ThrowFn = void (*)(const std::string&);
  using FillFn = void (*)(std::string&);
  auto throwAcross = base::platform::ResolveProc<ThrowFn>(library.module, "ThrowAcross");
  auto fill = base::platform::ResolveProc<FillFn>(library.module, "FillString");
  ASSERT_NE(nullptr, throwAcross);
  ASSERT_NE(nullptr, fill);

  std::string caught;
  try {
    throwAcross("query");
  } catch (const std::exception& e) {
    caught = e.what();
  }
  EXPECT_EQ("thrown in the library: query", caught);

  std::string out = "short";
  fill(out);  // reallocated in the library, freed here
  EXPECT_EQ(std::string(300, 'x'), out);
}

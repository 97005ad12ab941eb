/*
 * Loads a library at run time and checks that an exception thrown there is caught here through its
 * base class, and that a string grown there can be released here.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

TEST(CrossModuleTest, ExceptionAndStringsPassBetweenModules) {
  const base::ScopedModule library(LoadLibraryW(L"throwing_library.dll"));
  ASSERT_TRUE(library) << GetLastError();
  using ThrowFn = void (*)(const std::string&);
  using FillFn = void (*)(std::string&);
  auto throwAcross = base::platform::ResolveProc<ThrowFn>(library.Get(), "ThrowAcross");
  auto fill = base::platform::ResolveProc<FillFn>(library.Get(), "FillString");
  ASSERT_NE(nullptr, throwAcross);
  ASSERT_NE(nullptr, fill);

  std::string caught;
  try {
    throwAcross("query");
  } catch (const std::exception& e) {
    // The text is copied because the exception object is gone once the handler ends.
    caught = e.what();
  }
  EXPECT_EQ("thrown in the library: query", caught);

  std::string out = "short";
  fill(out);  // reallocated in the library, freed here
  EXPECT_EQ(std::string(300, 'x'), out);
}

/*
 * Checks the message calls of the base exception and of the Win32 error, mostly for their buffer
 * rules. The result is the number of characters without the terminator, except when a null buffer
 * of size 0 asks for the room needed.
 */
#include "foundation/base/exception.h"
#include "foundation/base/win32_error.h"

#include <gtest/gtest.h>

#include <cwchar>

TEST(ExceptionTest, CoreExceptionWritesEmptyText) {
  base::core::Exception e;
  wchar_t buffer[4] = {L'x', L'x', L'x', 0};
  EXPECT_EQ(0u, e.GetMessage(buffer, 4));
  EXPECT_EQ(0, buffer[0]);
  buffer[0] = L'x';
  // With size 0 not even a terminator may be written.
  EXPECT_EQ(0u, e.GetMessage(buffer, 0));
  EXPECT_EQ(L'x', buffer[0]);
  EXPECT_EQ(0u, e.GetMessage(nullptr, 10));
}

TEST(ExceptionTest, Win32ErrorMessageSizeRules) {
  base::win32::Error e(ERROR_FILE_NOT_FOUND);
  const uint32_t needed = e.GetMessage(nullptr, 0);
  ASSERT_GT(needed, 1u);

  wchar_t one[1] = {L'x'};
  // One character has room for the terminator alone; the call refuses and leaves it as it was.
  EXPECT_EQ(0u, e.GetMessage(one, 1));
  EXPECT_EQ(L'x', one[0]);
  EXPECT_EQ(0u, e.GetMessage(nullptr, 100));

  std::wstring full(needed, L'?');
  EXPECT_EQ(needed - 1, e.GetMessage(&full[0], needed));
  EXPECT_EQ(needed - 1, std::wcslen(full.c_str()));

  wchar_t small[5];
  // A short buffer gets the start of the text: four characters and the terminator.
  EXPECT_EQ(4u, e.GetMessage(small, 5));
  EXPECT_EQ(0, small[4]);
  EXPECT_EQ(0, std::wcsncmp(small, full.c_str(), 4));
}

TEST(ExceptionTest, Win32ErrorWithoutSystemText) {
  base::win32::Error e(0x2fffffffu);
  wchar_t buffer[8] = {L'x', 0};
  EXPECT_EQ(0u, e.GetMessage(buffer, 8));
  EXPECT_EQ(0, buffer[0]);
  EXPECT_EQ(0u, e.GetMessage(nullptr, 0));
}

TEST(ExceptionTest, TakesLastErrorAndCatchesAsBase) {
  // The default constructor reads the thread's last error, so no other system call may come
  // between this line and the throw.
  SetLastError(ERROR_ACCESS_DENIED);
  try {
    throw base::win32::Error();
  } catch (const base::core::Exception& e) {
    const auto* error = dynamic_cast<const base::win32::Error*>(&e);
    ASSERT_NE(nullptr, error);
    EXPECT_EQ(static_cast<uint32_t>(ERROR_ACCESS_DENIED), error->GetCode());
    base::win32::Error copy(*error);
    EXPECT_EQ(error->GetCode(), copy.GetCode());
  }
}

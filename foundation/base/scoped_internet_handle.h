// The owner of a WinINet handle (session, connection, request). Separate from
// scoped_handle.h so that only modules which link wininet include <wininet.h>.
// Closing a handle from another thread does not end a call blocked on it under Wine, so an
// owner is closed by the thread that uses the handle.
#pragma once

#include "foundation/base/scoped_handle.h"

#if BAITWARD_WINDOWS
#include <wininet.h>

namespace base {

struct InternetHandleTraits {
  using Handle = HINTERNET;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::InternetCloseHandle(h); }
};
using ScopedInternetHandle = ScopedHandle<InternetHandleTraits>;

}  // namespace base

#endif  // BAITWARD_WINDOWS

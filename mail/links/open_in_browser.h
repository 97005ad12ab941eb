// Opens a web page in the user's browser through the shell. Windows only.
#pragma once

#include "foundation/base/platform.h"

#if BAITWARD_WINDOWS

namespace mail {

bool OpenInBrowser(const wchar_t* url);

// The shell call, replaceable so that tests need not start a browser. Returns the previous.
using ShellExecuteFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOW* info);
ShellExecuteFunction SetShellExecuteFunction(ShellExecuteFunction function);

}  // namespace mail

#endif

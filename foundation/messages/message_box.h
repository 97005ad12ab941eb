// Question and notice boxes whose texts come from the string table, and the one place where
// the component shows a Win32 message box. Everything here runs on the user-interface thread.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"

namespace base {

// Shows a box the way MessageBoxW does and returns the pressed button.
using MessageBoxFunction = int (*)(HWND owner, const wchar_t* text, const wchar_t* title,
                                   UINT flags);

// Replaces the function through which every box of the component is shown (NULL restores
// MessageBoxW) and returns the previous one. Boxes are modal, so tests answer them here.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);

// Shows a box without an owner window through the current function.
int ShowMessageBox(const wchar_t* text, const wchar_t* title, UINT flags);

// Box with text textId and title titleId, shown task-modal in the foreground with the caller's
// button and icon flags; *result is the pressed button. A text that cannot be loaded is
// replaced by a fixed English one and the result is then false. False without a box only
// when memory for a replacement text runs out.
bool ShowMessageById(uint32_t textId, uint32_t titleId, int* result, uint32_t flags);

// The same with a ready text; only the title can be replaced.
bool ShowMessageText(const wchar_t* text, uint32_t titleId, int* result, uint32_t flags);

}  // namespace base

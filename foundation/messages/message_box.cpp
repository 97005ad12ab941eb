/*
 * Loads box texts by id, puts fixed English ones in place of those that fail, and shows the box
 * through one replaceable function pointer. ShowMessageById resolves the text, and ShowWithTitle
 * resolves the title and shows the box; a flag passed along records whether the real texts were
 * used.
 */
#include "foundation/messages/message_box.h"

#include <cwchar>
#include <memory>
#include <new>

#include "foundation/base/resource_module.h"

namespace base {

namespace {

// Wraps MessageBoxW because its WINAPI calling convention differs from that of MessageBoxFunction
// on 32-bit x86.
int SystemMessageBox(HWND owner, const wchar_t* text, const wchar_t* title, UINT flags) {
  return MessageBoxW(owner, text, title, flags);
}

// Never null: the setter puts SystemMessageBox in place of null, so ShowMessageBox calls it
// without a test.
MessageBoxFunction g_messageBox = &SystemMessageBox;

constexpr size_t kFallbackChars = 100;
const wchar_t kTextFallback[] = L"ERROR: Can not open message!";
const wchar_t kTitleFallback[] = L"ERROR: Can not load title!";

using Text = std::unique_ptr<wchar_t[]>;

// Loads id, or a copy of fallback when that fails (*own becomes false). False only when the
// copy cannot be allocated.
bool LoadOrFallback(uint32_t id, const wchar_t* fallback, Text* text, bool* own) {
  wchar_t* loaded = nullptr;
  if (LoadResString(id, &loaded)) {
    text->reset(loaded);
    return true;
  }
  *own = false;
  text->reset(new (std::nothrow) wchar_t[kFallbackChars]);
  if (!*text) return false;
  std::wcsncpy(text->get(), fallback, kFallbackChars - 1);
  (*text)[kFallbackChars - 1] = 0;
  return true;
}

// False has two meanings: the box was shown with a fallback text, or no box was shown at all.
// *result is written only when a box was shown.
bool ShowWithTitle(const wchar_t* text, uint32_t titleId, int* result, uint32_t flags,
                   bool own) {
  Text title;
  if (!LoadOrFallback(titleId, kTitleFallback, &title, &own)) return false;
  const int pressed = ShowMessageBox(text, title.get(), flags | MB_SETFOREGROUND | MB_TASKMODAL);
  if (result) *result = pressed;
  return own;
}

}  // namespace

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
  MessageBoxFunction previous = g_messageBox;
  g_messageBox = function ? function : &SystemMessageBox;
  return previous;
}

int ShowMessageBox(const wchar_t* text, const wchar_t* title, UINT flags) {
  return g_messageBox(nullptr, text, title, flags);
}

bool ShowMessageById(uint32_t textId, uint32_t titleId, int* result, uint32_t flags) {
  bool own = true;
  Text text;
  if (!LoadOrFallback(textId, kTextFallback, &text, &own)) return false;
  return ShowWithTitle(text.get(), titleId, result, flags, own);
}

bool ShowMessageText(const wchar_t* text, uint32_t titleId, int* result, uint32_t flags) {
  return ShowWithTitle(text, titleId, result, flags, true);
}

}  // namespace base

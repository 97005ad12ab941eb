/*
 * Lets the shell open a web address with the program registered for it. The call goes through a
 * plain global pointer without a lock, so replacing it must not overlap with OpenInBrowser on
 * another thread.
 */
#include "mail/links/open_in_browser.h"

#if BAITWARD_WINDOWS

#include <string>

namespace mail {

namespace {

ShellExecuteFunction g_shell_execute = &ShellExecuteExW;

// The prefix must be lower-case ASCII, because only the text is folded. A text shorter than the
// prefix fails at its terminating zero, before anything behind it is read.
bool StartsWithNoCase(const wchar_t* text, const wchar_t* prefix) {
  for (; *prefix; ++text, ++prefix) {
    wchar_t c = *text;
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    if (c == 0 || c != *prefix) return false;
  }
  return true;
}

}  // namespace

ShellExecuteFunction SetShellExecuteFunction(ShellExecuteFunction function) {
  ShellExecuteFunction previous = g_shell_execute;
  // Null restores the real shell call, so the pointer is never null when OpenInBrowser uses it.
  g_shell_execute = function ? function : &ShellExecuteExW;
  return previous;
}

bool OpenInBrowser(const wchar_t* url) {
  if (!url) return false;
  // The shell would run whatever program or document an arbitrary text names: only web
  // addresses go to it.
  std::wstring address;
  if (StartsWithNoCase(url, L"http:") || StartsWithNoCase(url, L"https:")) {
    address = url;
  } else if (StartsWithNoCase(url, L"www.")) {
    address = L"http://";
    address += url;
  } else {
    return false;
  }

  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.hwnd = nullptr;
  info.lpVerb = L"open";
  info.lpFile = address.c_str();
  info.nShow = SW_SHOWNORMAL;
  return g_shell_execute(&info) != FALSE;
}

}  // namespace mail

#endif

/*
 * Finds the folder of the component's own DLL and joins a companion file's name to it. The narrow
 * and wide entry points share one template, in which the overloads of Length and ModuleName choose
 * the matching library and system call. A path that would not fit is refused, never shortened.
 */
#include "foundation/base/module_path.h"

#include <cstring>
#include <cwchar>

namespace base {

const wchar_t kComponentFileName[] = L"BaitwardThunderbirdExtension.dll";

// Neither lookup adds a reference to the module, so a caller must not free the handle.
HMODULE GetComponentModule() {
  HMODULE module = GetModuleHandleW(kComponentFileName);
  if (module) return module;
  // Not loaded under its own name: the module that holds this function is ours. Asking for
  // the host's module (GetModuleHandle(NULL)) would make companion files load from the mail
  // client's folder.
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&GetComponentModule), &module))
    return module;
  return nullptr;
}

namespace {

constexpr int kMaxPath = 260;

size_t Length(const char* s) { return std::strlen(s); }
size_t Length(const wchar_t* s) { return std::wcslen(s); }
DWORD ModuleName(HMODULE m, char* b, DWORD n) { return GetModuleFileNameA(m, b, n); }
DWORD ModuleName(HMODULE m, wchar_t* b, DWORD n) { return GetModuleFileNameW(m, b, n); }

template <typename Char>
bool BuildPath(Char** path, const Char* fileName, size_t maxLength) {
  // The array below has a fixed size; a larger limit would let the name run past its end.
  if (maxLength > static_cast<size_t>(kMaxPath)) maxLength = kMaxPath;
  *path = nullptr;
  Char* buffer = new Char[kMaxPath + 1];
  const DWORD n = ModuleName(GetComponentModule(), buffer, kMaxPath);
  // A path that does not fit comes back cut, with n equal to the size passed, so a full buffer
  // counts as failure.
  if (n == 0 || n >= static_cast<DWORD>(kMaxPath)) {
    delete[] buffer;
    return false;
  }
  buffer[n] = 0;
  int cut = -1;
  for (int i = static_cast<int>(n) - 1; i >= 0; --i) {
    if (buffer[i] == '\\') {
      cut = i + 1;
      break;
    }
  }
  if (cut < 0 || static_cast<size_t>(cut) > maxLength) {
    delete[] buffer;
    return false;
  }
  buffer[cut] = 0;
  if (fileName) {
    const size_t name = Length(fileName);
    if (static_cast<size_t>(cut) + name > maxLength) {
      delete[] buffer;
      return false;
    }
    // The copy includes the terminating zero, for which the array has one element beyond the
    // limit.
    std::memcpy(buffer + cut, fileName, (name + 1) * sizeof(Char));
  }
  *path = buffer;
  return true;
}

}  // namespace

bool ModuleFilePath(char** path, const char* fileName, size_t maxLength) {
  return BuildPath(path, fileName, maxLength);
}

bool ModuleFilePathW(wchar_t** path, const wchar_t* fileName, size_t maxLength) {
  return BuildPath(path, fileName, maxLength);
}

}  // namespace base

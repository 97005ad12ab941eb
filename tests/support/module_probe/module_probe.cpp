// Answers, from inside a DLL, which module the base library takes for the component's and
// which companion path it builds.
#include <cstring>

#include "foundation/base/module_path.h"

extern "C" __declspec(dllexport) HMODULE ProbeComponentModule() {
  return base::GetComponentModule();
}

// Copies the path for fileName (NULL: the directory) into out; false when there is none or it
// does not fit.
extern "C" __declspec(dllexport) bool ProbeModuleFilePath(const char* fileName, char* out,
                                                          size_t size) {
  char* path = nullptr;
  if (!base::ModuleFilePath(&path, fileName)) return false;
  const size_t length = std::strlen(path);
  const bool fits = length < size;
  if (fits) std::memcpy(out, path, length + 1);
  delete[] path;
  return fits;
}

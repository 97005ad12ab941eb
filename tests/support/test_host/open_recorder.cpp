// baitward-open-recorder.exe LOG URL: what the prefix's browser is for the test host. Appends
// URL and "\n" (UTF-8) to LOG and ends; the host prints each line. Exit status 0 when the line
// was written, 1 otherwise.
#include <string>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"
#include "tests/support/test_host/utf8_text.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 1;
  const std::wstring url = argv[2];
  std::string line = test_host::WideToUtf8(url);
  line.push_back('\n');
  // Appends are whole writes of one line: two recorders started at once do not interleave.
  base::ScopedKernelHandle log(CreateFileW(argv[1], FILE_APPEND_DATA,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!log.IsValid()) return 1;
  DWORD written = 0;
  return WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                 written == line.size()
             ? 0
             : 1;
}

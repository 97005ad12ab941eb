#include "tests/support/test_host/browser_recorder.h"

#include "foundation/base/scoped_handle.h"
#include "tests/support/test_host/json_lines.h"
#include "tests/support/test_host/utf8_text.h"
#include "tools/json_writer/json_writer.h"

namespace test_host {

namespace {

// Largest piece of the log read at once: addresses are short.
constexpr DWORD kReadBlock = 64 * 1024;

}  // namespace

BrowserRecorder::BrowserRecorder(std::wstring log, std::wstring recorder)
    : log_(std::move(log)), recorder_(std::move(recorder)) {}

BrowserRecorder::~BrowserRecorder() { DeleteFileW(log_.c_str()); }

std::wstring BrowserRecorder::CommandLine() const {
  return L"\"" + recorder_ + L"\" \"" + log_ + L"\" \"%1\"";
}

namespace {

// Sets the default value of root\path (made when absent) to text; a Win32 error or 0.
DWORD SetText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text) {
  HKEY raw = nullptr;
  LONG status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw,
                                nullptr);
  if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
  base::ScopedRegistryKey key(raw);
  status = RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  return static_cast<DWORD>(status);
}

}  // namespace

bool BrowserRecorder::Register(DWORD* error) {
  *error = 0;
  DeleteFileW(log_.c_str());
  const std::wstring command = CommandLine();
  // The user's classes are where the handlers belong; this Wine's shell reads the classes root
  // from the machine's classes alone, so the private prefix gets them there as well.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (const wchar_t* scheme : {L"http", L"https"}) {
      const std::wstring base = std::wstring(L"Software\\Classes\\") + scheme;
      *error = SetText(root, base + L"\\shell\\open\\command", nullptr, command);
      // A URL protocol: the shell hands the address over as it is.
      if (*error == 0) *error = SetText(root, base, L"URL Protocol", L"");
      if (*error != 0) return false;
    }
  }
  offset_ = 0;
  partial_.clear();
  return true;
}

size_t BrowserRecorder::Drain() {
  base::ScopedKernelHandle file(CreateFileW(log_.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file.IsValid()) return 0;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset_);
  if (!SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN)) return 0;
  std::string block(kReadBlock, '\0');
  DWORD got = 0;
  while (ReadFile(file.Get(), block.data(), kReadBlock, &got, nullptr) && got > 0) {
    offset_ += got;
    partial_.append(block.data(), got);
  }
  size_t printed = 0;
  for (size_t end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
    std::string url = partial_.substr(0, end);
    partial_.erase(0, end + 1);
    if (!url.empty() && url.back() == '\r') url.pop_back();
    opened_ += url + "\n";
    // The recorder writes UTF-8.
    const std::wstring wide = Utf8ToWide(url);
    std::string line;
    tools::JsonWriter json(&line, tools::BadUtf16::kEscape);
    json.BeginObject();
    json.Key("open");
    json.String(wide.data(), wide.size());
    json.EndObject();
    DrainedLine::Print(&JsonLines::Instance(), line);
    ++printed;
  }
  return printed;
}

bool BrowserRecorder::HasOpened(const std::string& url) const {
  return ("\n" + opened_).find("\n" + url + "\n") != std::string::npos;
}

}  // namespace test_host

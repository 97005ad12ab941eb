#include "engine/service/update_info.h"

#include <cwchar>
#include <new>

namespace engine {

namespace {

constexpr uint32_t kMaxWord = 0xFFFF;
constexpr size_t kSizeTextChars = 64;  // "%.1f MB" of at most 4096 MB, with room to spare

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A run of digits at *p, at most limit; false (nothing stored) for no digit or a larger
// number. *p moves past the run.
bool ReadNumber(const wchar_t** p, uint32_t limit, uint32_t* value) {
  if (!IsDigit(**p)) return false;
  uint64_t n = 0;
  for (; IsDigit(**p); ++*p) {
    n = n * 10 + static_cast<uint32_t>(**p - L'0');
    if (n > limit) return false;
  }
  *value = static_cast<uint32_t>(n);
  return true;
}

}  // namespace

UpdateInfo::~UpdateInfo() {
  delete[] name;
  delete[] versionText;
  delete[] updateUrl;
  delete[] packageSizeText;
}

bool UpdateInfo::SetText(wchar_t** field, const wchar_t* text) {
  delete[] *field;
  *field = nullptr;
  if (text == nullptr) return true;
  const size_t length = std::wcslen(text);
  *field = new (std::nothrow) wchar_t[length + 1];
  if (*field == nullptr) return false;
  std::wmemcpy(*field, text, length + 1);
  return true;
}

void ParseOfferedVersion(const wchar_t* text, UpdateInfo* info) {
  if (text == nullptr || info == nullptr) return;
  const wchar_t* p = text;
  uint32_t numbers[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (!ReadNumber(&p, kMaxWord, &numbers[i])) return;
    if (i == 1) info->offeredHigh = numbers[0] << 16 | numbers[1];
    if (i < 3) {
      if (*p != L'.') return;
      ++p;
    } else if (*p != 0) {
      return;  // characters after the fourth number: it is not stored
    }
  }
  info->offeredLow = numbers[2] << 16 | numbers[3];
  info->versionValid = true;
}

void SetPackageSize(const wchar_t* text, UpdateInfo* info) {
  if (info == nullptr) return;
  info->packageSize = 0;
  UpdateInfo::SetText(&info->packageSizeText, nullptr);
  uint32_t size = 0;
  if (text == nullptr || !ReadNumber(&text, 0xFFFFFFFFu, &size) || size == 0) return;
  info->packageSize = size;
  const double kB = size / 1024.0;
  const double mB = kB / 1024.0;
  wchar_t buffer[kSizeTextChars];
  int written;
  if (mB > 1) {
    written = std::swprintf(buffer, kSizeTextChars, L"%.1f MB", mB);
  } else if (kB > 1) {
    written = std::swprintf(buffer, kSizeTextChars, L"%.1f kB", kB);
  } else {
    written = std::swprintf(buffer, kSizeTextChars, L"%u B", static_cast<unsigned>(size));
  }
  if (written > 0) UpdateInfo::SetText(&info->packageSizeText, buffer);
}

}  // namespace engine

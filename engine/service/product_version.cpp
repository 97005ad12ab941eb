/*
 * Reads version numbers from a file's version resource and formats the component's own as text.
 * ReadFixedVersion does the reading for both the product and the file version;
 * GetProductVersionText finds the module's path, reads through GetProductVersion and prints the
 * two parts. Outputs are written after the last step that can fail, so a failed call leaves the
 * caller's variables as they were.
 */
#include "engine/service/product_version.h"

#include <cstdio>
#include <memory>
#include <new>

#include "foundation/base/module_path.h"
#include "foundation/base/platform.h"

namespace engine {

namespace {

constexpr DWORD kMaxModulePath = 260;
constexpr size_t kVersionTextSize = 255;
// A version resource is a few hundred bytes; anything far larger is not one.
constexpr DWORD kMaxVersionInfoSize = 1 << 20;

enum class VersionKind { kProduct, kFile };

bool ReadFixedVersion(const wchar_t* path, VersionKind kind, uint32_t* high, uint32_t* low) {
  if (path == nullptr) return false;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0 || size > kMaxVersionInfoSize) return false;
  std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[size]);
  if (!data || !GetFileVersionInfoW(path, 0, size, data.get())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  // The root block is the VS_FIXEDFILEINFO. info points into data, so its fields must be copied
  // out before data is released.
  if (!VerQueryValueW(data.get(), L"\\", reinterpret_cast<void**>(&info), &infoSize) ||
      info == nullptr || infoSize < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  const bool product = kind == VersionKind::kProduct;
  if (high) *high = product ? info->dwProductVersionMS : info->dwFileVersionMS;
  if (low) *low = product ? info->dwProductVersionLS : info->dwFileVersionLS;
  return true;
}

}  // namespace

bool GetProductVersion(const wchar_t* path, uint32_t* high, uint32_t* low) {
  return ReadFixedVersion(path, VersionKind::kProduct, high, low);
}

bool GetFileVersion(const wchar_t* path, uint32_t* high, uint32_t* low) {
  return ReadFixedVersion(path, VersionKind::kFile, high, low);
}

char* GetProductVersionText(uint32_t* high, uint32_t* low) {
  wchar_t path[kMaxModulePath];
  // A path that does not fit is reported as a length equal to the buffer size, so at most 259
  // characters are accepted.
  const DWORD length = GetModuleFileNameW(base::GetComponentModule(), path, kMaxModulePath);
  if (length == 0 || length >= kMaxModulePath) return nullptr;  // failed or cut short
  uint32_t versionHigh = 0, versionLow = 0;
  if (!GetProductVersion(path, &versionHigh, &versionLow)) return nullptr;
  char* text = new (std::nothrow) char[kVersionTextSize];
  if (text == nullptr) return nullptr;
  std::snprintf(text, kVersionTextSize, "%u.%u.%u.%u", HIWORD(versionHigh),
                LOWORD(versionHigh), HIWORD(versionLow), LOWORD(versionLow));
  if (high) *high = versionHigh;
  if (low) *low = versionLow;
  return text;
}

char* GetProductVersionString() { return GetProductVersionText(nullptr, nullptr); }

}  // namespace engine

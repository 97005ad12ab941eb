// UTF-8 and UTF-16 conversions of the test host's texts (scenario values, the recorder's log).
// Bytes that are not UTF-8 become U+FFFD. Plain functions, any thread.
#pragma once

#include <string>

#include "foundation/base/platform.h"

namespace test_host {

inline std::wstring Utf8ToWide(const std::string& text) {
  std::wstring wide;
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  wide.resize(length > 0 ? length : 0);
  if (length > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  return wide;
}

inline std::string WideToUtf8(const std::wstring& text) {
  std::string narrow;
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  narrow.resize(length > 0 ? length : 0);
  if (length > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
  return narrow;
}

}  // namespace test_host

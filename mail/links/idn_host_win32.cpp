// The system's IDNA conversion; Windows builds only (see idn_host_portable.cpp).
#if defined(_WIN32)

#include "mail/links/idn_host.h"

#include "foundation/base/platform.h"

namespace mail {

namespace {

// A host name has at most 255 characters; IdnToAscii refuses longer results anyway.
constexpr int kMaxAsciiHost = 255;

}  // namespace

bool ConvertHostToAscii(std::wstring& host) {
  if (host.empty() || host.size() > 4 * kMaxAsciiHost) return false;
  wchar_t ascii[kMaxAsciiHost + 1];
  const int n = IdnToAscii(0, host.c_str(), static_cast<int>(host.size()), ascii, kMaxAsciiHost);
  if (n <= 0) return false;
  host.assign(ascii, static_cast<size_t>(n));
  return true;
}

}  // namespace mail

#endif  // _WIN32

/*
 * Fetches a page with a WinINet GET request into a growing buffer that ends with a 0 byte. The
 * constructor allocates the buffer and opens the session, SetProxy replaces the session when the
 * way out changes, and each Download opens its own connection and request within it. Failures are
 * thrown as CISException with a code for the step that failed. The proxy settings are kept by
 * pointer and read again by later downloads, so they must outlive their use here.
 */
#include "engine/popularity/http_download.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "foundation/base/dcheck.h"

namespace InternetServices {

namespace {

// The proxy text of a named proxy: host ":" port in decimal.
std::wstring ProxyText(const engine::ProxySettings& proxy) {
  return std::wstring(proxy.GetHost()) + L":" + std::to_wstring(proxy.GetPort());
}

void SetRequestTimeouts(HINTERNET request) {
  // The limit applies to connecting, sending and receiving separately, so a whole download may
  // take longer than this value.
  DWORD timeout = HttpDownload::kRequestTimeoutMs;
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    // Best effort: without it the request waits as long as WinINet's own limits.
    InternetSetOptionW(request, option, &timeout, sizeof(timeout));
  }
}

}  // namespace

HttpDownload::HttpDownload(const engine::ProxySettings* proxy) : proxy_(proxy) {
  buffer_.reset(new (std::nothrow) char[kInitialCapacity]);
  if (!buffer_) throw CISException(kInternetNoMemory);
  capacity_ = kInitialCapacity;
  try {
    OpenSession();
  } catch (const CISException&) {
    // OpenSession reports only that there is no session; with proxy settings given, the failure is
    // put down to them.
    throw CISException(proxy_ != nullptr ? kInternetProxyFailed : kInternetNoSession);
  }
}

HttpDownload::~HttpDownload() = default;

// Proxy text stays empty unless the proxy is a named one; no settings at all means direct access.
void HttpDownload::OpenSession() {
  DWORD access = INTERNET_OPEN_TYPE_DIRECT;
  std::wstring proxyText;
  if (proxy_ != nullptr) {
    switch (proxy_->GetAccessType()) {
      case engine::kProxyNamed:
        access = INTERNET_OPEN_TYPE_PROXY;
        proxyText = ProxyText(*proxy_);
        break;
      case engine::kProxyPreconfigured:
        access = INTERNET_OPEN_TYPE_PRECONFIG;
        break;
      default:
        access = INTERNET_OPEN_TYPE_DIRECT;
    }
  }
  // A session already open the same way serves again.
  if (session_ && access == session_access_ && proxyText == session_proxy_) return;
  // The connection belongs to the old session and is closed before it. If opening then fails,
  // session_ is empty and the next call tries again.
  connection_.Reset();
  session_.Reset(InternetOpenW(agent_.c_str(), access,
                               proxyText.empty() ? nullptr : proxyText.c_str(), nullptr, 0));
  if (!session_) throw CISException(kInternetNoSession);
  session_access_ = access;
  session_proxy_ = proxyText;
}

// A null proxy switches to direct access.
void HttpDownload::SetProxy(const engine::ProxySettings* proxy) {
  proxy_ = proxy;
  try {
    OpenSession();
  } catch (const CISException&) {
    throw CISException(kInternetProxyFailed);
  }
}

// Must run after the connection is opened and before the request is made from it, since the
// request inherits these options. An empty user name means a proxy without a login.
void HttpDownload::SetProxyCredentials(HINTERNET connection) {
  if (proxy_ == nullptr || proxy_->GetAccessType() != engine::kProxyNamed) return;
  const wchar_t* user = proxy_->GetUser();
  if (user[0] == L'\0') return;
  const wchar_t* password = proxy_->GetPassword();
  if (!InternetSetOptionW(connection, INTERNET_OPTION_PROXY_USERNAME,
                          const_cast<wchar_t*>(user), static_cast<DWORD>(wcslen(user))) ||
      !InternetSetOptionW(connection, INTERNET_OPTION_PROXY_PASSWORD,
                          const_cast<wchar_t*>(password),
                          static_cast<DWORD>(wcslen(password)))) {
    throw CISException(kInternetProxyFailed);
  }
}

// Called when length_ has reached capacity_. The size doubles until it is cut to kMaxDataLength +
// 1; the call after that throws, which is how an overlong page fails. The product is formed in 64
// bits so that it cannot overflow.
void HttpDownload::Grow() {
  // A buffer of kMaxDataLength + 1 bytes holds the longest page and its 0 byte.
  if (capacity_ > kMaxDataLength) throw CISException(kInternetNoMemory);
  // Doubling keeps a long page linear to read.
  const uint32_t capacity =
      static_cast<uint32_t>(std::min<uint64_t>(uint64_t{capacity_} * 2, kMaxDataLength + 1));
  std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity]);
  if (!grown) throw CISException(kInternetNoMemory);
  // Only the bytes read so far are copied, and the old buffer stays in place until the new one
  // exists.
  memcpy(grown.get(), buffer_.get(), length_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void HttpDownload::Download(const wchar_t* url, const wchar_t* server, uint16_t port) {
  connection_.Reset(InternetConnectW(session_.Get(), server, port, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection_) throw CISException(kInternetNoConnection);
  // Declared outside the try block so that the handler can close it before the connection it came
  // from.
  base::ScopedInternetHandle request;
  try {
    SetProxyCredentials(connection_.Get());

    std::unique_ptr<wchar_t[]> canonical(new (std::nothrow) wchar_t[kMaxUrlLength]);
    if (!canonical) throw CISException(kInternetNoMemory);
    // On input this is the buffer's size in characters; a URL that does not fit fails the call and
    // ends as kInternetBadUrl.
    DWORD canonicalLength = kMaxUrlLength;
    if (!InternetCanonicalizeUrlW(url, canonical.get(), &canonicalLength, 0)) {
      // Read at once, before another call can overwrite it.
      const DWORD error = GetLastError();
      throw CISException(error == ERROR_BAD_PATHNAME || error == ERROR_INTERNET_INVALID_URL
                             ? kInternetInvalidPath
                             : kInternetBadUrl);
    }

    // Only a 200 is a result page: a redirection is answered, not followed.
    request.Reset(HttpOpenRequestW(connection_.Get(), L"GET", canonical.get(), nullptr,
                                   nullptr, nullptr, INTERNET_FLAG_NO_AUTO_REDIRECT, 0));
    if (!request) throw CISException(kInternetBadUrl);
    SetRequestTimeouts(request.Get());
    if (!HttpSendRequestW(request.Get(), nullptr, 0, nullptr, 0)) {
      throw CISException(kInternetSendFailed);
    }

    DWORD status = 0;
    DWORD statusSize = sizeof(status);
    // The number flag delivers the status as a DWORD instead of text. A 301 or 404 therefore ends
    // here as kInternetBadResponse, before any of the body is read.
    if (!HttpQueryInfoW(request.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                        &status, &statusSize, nullptr) ||
        status != HTTP_STATUS_OK) {
      throw CISException(kInternetBadResponse);
    }

    // The buffer keeps the capacity that earlier downloads gave it; only the length starts over.
    length_ = 0;
    for (;;) {
      // There must be free space before each read: a request for 0 bytes would return 0 and look
      // like the end of the page.
      if (length_ == capacity_) Grow();
      DWORD read = 0;
      if (!InternetReadFile(request.Get(), buffer_.get() + length_, capacity_ - length_,
                            &read)) {
        throw CISException(kInternetBadResponse);
      }
      // A successful read of 0 bytes marks the end of the page.
      if (read == 0) break;
      BAITWARD_DCHECK(read <= capacity_ - length_);
      length_ += read;
    }
    // Room for the 0 byte: a full buffer grows once more.
    if (length_ == capacity_) Grow();
    BAITWARD_DCHECK(length_ < capacity_);
    buffer_[length_] = '\0';
  } catch (...) {
    // A page that broke off is not kept as a shorter one: the length returns to 0, both handles
    // are closed, and the original exception goes on to the caller.
    length_ = 0;
    request.Reset();
    connection_.Reset();
    throw;
  }
  request.Reset();
  connection_.Reset();
}

}  // namespace InternetServices

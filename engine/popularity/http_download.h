// One HTTP GET into memory, with WinINet, for the popularity query: the response body's
// bytes followed by a 0 byte. Failures throw InternetServices::CISException.
//
// The proxy is chosen when the internet session is opened (a named proxy as "host:port", or
// direct), since a proxy set on an open session is not supported everywhere; SetProxy opens
// the session again. The proxy's credentials are given to each connection and are sent when
// the proxy asks for them (407). Redirections are not followed: only a 200 is a page. Each
// request waits at most kRequestTimeoutMs for the connection, the send and each read.
//
// Threads: one object belongs to one thread (the worker's) for one query; its handles are
// closed by that thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/popularity/internet_exception.h"
#include "engine/popularity/proxy_settings.h"
#include "foundation/base/scoped_internet_handle.h"

namespace InternetServices {

class HttpDownload {
 public:
  // The buffer starts with this many bytes and doubles while a page is longer.
  static constexpr uint32_t kInitialCapacity = 8192;
  // A result page is some 100 KB; more than this is no page of the search engine.
  static constexpr uint32_t kMaxDataLength = 4u * 1024 * 1024;
  static constexpr DWORD kRequestTimeoutMs = 20000;
  // The canonical URL's room in characters.
  static constexpr DWORD kMaxUrlLength = 2048;

  // Throws kInternetNoMemory, kInternetNoSession or kInternetProxyFailed.
  explicit HttpDownload(const engine::ProxySettings* proxy);
  ~HttpDownload();
  HttpDownload(const HttpDownload&) = delete;
  HttpDownload& operator=(const HttpDownload&) = delete;

  // Stores the proxy (null: none) and opens the session for it; kInternetProxyFailed.
  void SetProxy(const engine::ProxySettings* proxy);
  // For a named proxy with a user name: user and password (also an empty one) on the
  // connection; kInternetProxyFailed.
  void SetProxyCredentials(HINTERNET connection);
  // GET url (path and query) from server:port. Throws kInternetBadUrl, kInternetNoMemory,
  // kInternetInvalidPath, kInternetNoConnection, kInternetSendFailed or kInternetBadResponse.
  void Download(const wchar_t* url, const wchar_t* server, uint16_t port);

  // The body followed by a 0 byte; null when the length is 0.
  const char* GetData() const { return length_ != 0 ? buffer_.get() : nullptr; }
  uint32_t GetLength() const { return length_; }

 private:
  void OpenSession();
  void Grow();

  std::wstring agent_ = L"HttpDownload";
  base::ScopedInternetHandle session_;
  DWORD session_access_ = 0;    // how session_ was opened
  std::wstring session_proxy_;
  base::ScopedInternetHandle connection_;
  std::unique_ptr<char[]> buffer_;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
  const engine::ProxySettings* proxy_ = nullptr;
};

}  // namespace InternetServices

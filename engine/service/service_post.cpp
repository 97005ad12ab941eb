/*
 * Sends one form body over HTTPS and collects the whole answer in memory. RequestVerdict and
 * PostToService add the service's host and path and their own time-out, PostForm adds the port,
 * and PostFormToPort checks the arguments and turns exceptions into a code. Post does the work in
 * a fixed order: proxy, session, connection, request, time-outs, send, read, and only then the
 * checks of status, length and refusal.
 */
#include "engine/service/service_post.h"

#include <cstring>
#include <exception>
#include <string>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_internet_handle.h"
#include "foundation/settings/settings.h"

namespace engine {

namespace {

using base::ScopedInternetHandle;

const wchar_t kAgent[] = L"InetURL/1.0";
const wchar_t kContentType[] = L"Content-Type: application/x-www-form-urlencoded";
constexpr DWORD kReadPiece = 255;
constexpr DWORD kHttpOk = 200;

struct ProxyChoice {
  bool use = false;
  std::wstring list;  // "http=http://host:port https=http://host:port"
  base::RefStringW user;
  base::RefStringW password;
};

ProxyChoice ReadProxy() {
  const base::Settings& settings = base::GlobalSettings();
  ProxyChoice proxy;
  const base::RefStringW host = settings.GetProxyHost();
  const uint16_t port = settings.GetProxyPort();
  // Half a proxy, a host without a port or the reverse, counts as none; Post then opens the
  // session with the system's own configuration.
  if (host.GetLength() == 0 || port == 0) return proxy;
  proxy.use = true;
  // Named for https too: Windows gives an "http=" entry to http requests only, and the
  // service is reached over https.
  const std::wstring address =
      L"http://" + std::wstring(host.GetString(), host.GetLength()) + L":" + std::to_wstring(port);
  proxy.list = L"http=" + address + L" https=" + address;
  proxy.user = settings.GetProxyUser();
  proxy.password = settings.GetProxyPassword();
  return proxy;
}

void SetTimeouts(HINTERNET request, uint32_t timeoutMs) {
  // Only the request handle honours time-outs; set on the session they are ignored.
  DWORD ms = timeoutMs;
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    InternetSetOptionW(request, option, &ms, sizeof(ms));
  }
}

bool QueryNumber(HINTERNET request, DWORD query, DWORD* value) {
  DWORD size = sizeof(*value);
  // The flag has WinINet convert the header to a DWORD; false can also mean that the answer has no
  // such header.
  return HttpQueryInfoW(request, query | HTTP_QUERY_FLAG_NUMBER, value, &size, nullptr) != 0;
}

bool BeginsWithRefusal(const base::RefStringA& answer) {
  static const char kRefusal[] = "ERROR:101";
  const int n = static_cast<int>(sizeof(kRefusal) - 1);
  // The length test keeps memcmp inside an answer shorter than the nine bytes of the prefix.
  return answer.GetLength() >= n && std::memcmp(answer.GetString(), kRefusal, n) == 0;
}

ServiceResult Post(const char* body, uint32_t length, const wchar_t* server, uint16_t port,
                   const wchar_t* path, base::RefStringA* answer, uint32_t timeoutMs) {
  const ProxyChoice proxy = ReadProxy();
  // The three handles are declared parent first, so leaving the function at any point closes
  // request, connection and session in that order.
  ScopedInternetHandle session(proxy.use
      ? InternetOpenW(kAgent, INTERNET_OPEN_TYPE_PROXY, proxy.list.c_str(), nullptr, 0)
      : InternetOpenW(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return kServiceNoSession;

  ScopedInternetHandle connection(InternetConnectW(session.Get(), server, port, nullptr,
                                                   nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return kServiceNoConnection;
  if (proxy.use && proxy.user.GetLength() > 0 && proxy.password.GetLength() > 0) {
    // The results are not needed: without them the proxy answers 407 and the send fails.
    InternetSetOptionW(connection.Get(), INTERNET_OPTION_PROXY_PASSWORD,
                       const_cast<wchar_t*>(proxy.password.GetString()),
                       static_cast<DWORD>(proxy.password.GetLength() + 1));
    InternetSetOptionW(connection.Get(), INTERNET_OPTION_PROXY_USERNAME,
                       const_cast<wchar_t*>(proxy.user.GetString()),
                       static_cast<DWORD>(proxy.user.GetLength() + 1));
  }

  // INTERNET_FLAG_SECURE asks for TLS whatever the port; no flag that ignores certificate errors
  // is added, so a bad certificate makes the send fail.
  ScopedInternetHandle request(HttpOpenRequestW(connection.Get(), L"POST", path, nullptr,
                                                nullptr, nullptr, INTERNET_FLAG_SECURE, 0));
  if (!request) return kServiceNoConnection;
  SetTimeouts(request.Get(), timeoutMs);

  // Emptied only now: a failure to open the session, connection or request leaves the caller's old
  // text in place.
  answer->Empty();
  // A header length of -1 lets WinINet measure the zero-terminated text.
  if (!HttpSendRequestW(request.Get(), kContentType, static_cast<DWORD>(-1),
                        const_cast<char*>(body), length)) {
    return kServiceSendFailed;
  }

  bool whole = true;
  char piece[kReadPiece];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request.Get(), piece, kReadPiece, &read)) {
      whole = false;
      break;
    }
    // A successful read of zero bytes marks the end of the answer.
    if (read == 0) break;
    // The answer never exceeds kMaxAnswerBytes, so the difference cannot go negative. With 8388500
    // bytes held, 108 still fit, and a piece of 255 ends the loop without being appended, even in
    // part.
    if (read > static_cast<DWORD>(kMaxAnswerBytes - answer->GetLength())) {
      whole = false;
      break;
    }
    answer->Append(piece, static_cast<int>(read));
  }
  // A connection closed before the announced length reads as a clean end: compare.
  DWORD status = 0, announced = 0;
  if (!whole || !QueryNumber(request.Get(), HTTP_QUERY_STATUS_CODE, &status) ||
      status != kHttpOk) {
    return kServiceSendFailed;
  }
  // An answer sent without Content-Length cannot be compared and passes here.
  if (QueryNumber(request.Get(), HTTP_QUERY_CONTENT_LENGTH, &announced) &&
      static_cast<DWORD>(answer->GetLength()) != announced) {
    return kServiceSendFailed;
  }
  // Tested last, so a refusal text that came with a status other than 200 is kServiceSendFailed,
  // not kServiceRefused.
  return BeginsWithRefusal(*answer) ? kServiceRefused : kServiceOk;
}

}  // namespace

ServiceResult PostFormToPort(const char* body, uint32_t length, const wchar_t* server,
                             uint16_t port, const wchar_t* path, base::RefStringA* answer,
                             uint32_t timeoutMs) {
  // A null body is accepted with length 0 and posts an empty form.
  if (answer == nullptr || server == nullptr || path == nullptr ||
      (body == nullptr && length != 0)) {
    return kServiceBadValue;
  }
  try {
    return Post(body, length, server, port, path, answer, timeoutMs);
  } catch (const std::exception&) {  // memory for the answer or the proxy texts
    return kServiceNoMemory;
  }
}

ServiceResult PostForm(const char* body, uint32_t length, const wchar_t* server,
                       const wchar_t* path, base::RefStringA* answer, uint32_t timeoutMs) {
  return PostFormToPort(body, length, server, kServicePort, path, answer, timeoutMs);
}

ServiceResult RequestVerdict(const char* body, uint32_t length, base::RefStringA* answer) {
  return PostForm(body, length, ServiceHost(), kCheckPhishingPath, answer, kVerdictTimeoutMs);
}

ServiceResult PostToService(const char* body, uint32_t length, base::RefStringA* answer) {
  return PostForm(body, length, ServiceHost(), kCheckPhishingPath, answer, kUpdateTimeoutMs);
}

}  // namespace engine

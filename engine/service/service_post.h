// The HTTPS form post to the web service (WinINet), with the settings' proxy.
//
// A post opens its own session, connection and request (each owned by a ScopedInternetHandle
// and closed by the posting thread), sends one application/x-www-form-urlencoded body with
// the agent "InetURL/1.0" and reads the whole answer. The server's certificate must verify
// (name and validity); nothing here ever relaxes that. The proxy is used when the settings
// name a host and a port other than 0, for http and https alike; its user name and password
// are given only when both are set.
//
// A post blocks its thread until the answer is complete or a time-out (on connecting, sending
// and each receive) has passed. It keeps no state: posts may run on several threads at once.
#pragma once

#include <cstdint>

#include "engine/service/service_endpoint.h"
#include "engine/service/service_result.h"
#include "foundation/base/ref_string.h"

namespace engine {

// The longest answer read: verdict answers are short and the update answer a small XML
// document; a server that sends more is not the service.
constexpr int32_t kMaxAnswerBytes = 8 * 1024 * 1024;

// Posts length bytes of body to https://server:443 path and reads the answer into *answer
// (emptied first). kServiceOk; kServiceRefused for an answer that begins with "ERROR:101";
// kServiceNoSession, kServiceNoConnection; kServiceSendFailed when sending failed (a
// certificate that does not verify included) or the answer did not arrive whole (a failed
// read, fewer bytes than its Content-Length, a status other than 200, more than
// kMaxAnswerBytes); kServiceBadValue for NULL arguments; kServiceNoMemory. What was read
// stays in *answer on failure.
[[nodiscard]] ServiceResult PostForm(const char* body, uint32_t length, const wchar_t* server,
                                     const wchar_t* path, base::RefStringA* answer,
                                     uint32_t timeoutMs = kVerdictTimeoutMs);
// The same to another port (tests reach a port where nothing listens).
[[nodiscard]] ServiceResult PostFormToPort(const char* body, uint32_t length,
                                           const wchar_t* server, uint16_t port,
                                           const wchar_t* path, base::RefStringA* answer,
                                           uint32_t timeoutMs);

// The mail check, on the worker thread: the service host, kCheckPhishingPath, 20 s.
[[nodiscard]] ServiceResult RequestVerdict(const char* body, uint32_t length,
                                           base::RefStringA* answer);
// The version request of the update check, on the user-interface thread: the same endpoint,
// 5 s.
[[nodiscard]] ServiceResult PostToService(const char* body, uint32_t length,
                                          base::RefStringA* answer);

}  // namespace engine

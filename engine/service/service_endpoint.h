// Where the web service is: one host for every request (the build setting
// BAITWARD_SERVICE_HOST, a name, since the service's certificate names its host), HTTPS on
// port 443, and its paths.
#pragma once

#include <cstdint>

namespace engine {

constexpr uint16_t kServicePort = 443;

// The host name of the service.
const wchar_t* ServiceHost();

// The mail check and the version request go here.
extern const wchar_t kCheckPhishingPath[];  // "/checkphishing.cgi"
// The service's WHOIS path; no request of this system is sent there.
extern const wchar_t kWhoisPath[];  // "/whois.cgi"

// How long one request may wait to connect, to send and to receive. The verdict is asked on
// the worker thread, whose stop waits for it; the version request blocks the user-interface
// thread, so it gives up sooner.
constexpr uint32_t kVerdictTimeoutMs = 20000;
constexpr uint32_t kUpdateTimeoutMs = 5000;

}  // namespace engine

#include "tests/engine/service/standin_scope.h"

#include "foundation/settings/settings.h"

namespace service_test {

const char kService[] = "service";
const char kProxy[] = "proxy";

std::string ReplyScript(const std::string& body, const std::string& replyKeys,
                        const std::string& scriptKeys) {
  // Only the body is escaped; the key fragments go in as they are and must be valid JSON. The body
  // "x" with "\"status\": 500" gives {"reply": {"body": "x", "status": 500}}.
  std::string json = "{\"reply\": {\"body\": " + loopback::JsonString(body);
  if (!replyKeys.empty()) json += ", " + replyKeys;
  json += "}";
  if (!scriptKeys.empty()) json += ", " + scriptKeys;
  return json + "}";
}

// Passes the length so that NULs inside the answer survive.
std::string Str(const base::RefStringA& s) { return std::string(s.GetString(), s.GetLength()); }

void StandInTest::SetUp() {
  const base::Settings& settings = base::GlobalSettings();
  // The saving has to come before SetProxy below, or TearDown would restore the empty values.
  host_ = settings.GetProxyHost();
  port_ = settings.GetProxyPort();
  user_ = settings.GetProxyUser();
  password_ = settings.GetProxyPassword();
  SetProxy(L"", 0, L"", L"");
  for (const char* standIn : {kService, kProxy}) {
    loopback::ClearScript(standIn);
    loopback::ClearLog(standIn);
  }
}

void StandInTest::TearDown() {
  base::Settings& settings = base::GlobalSettings();
  settings.SetProxyHost(host_);
  settings.SetProxyPort(port_);
  settings.SetProxyUser(user_);
  settings.SetProxyPassword(password_);
  for (const char* standIn : {kService, kProxy}) loopback::ClearScript(standIn);
}

void StandInTest::SetProxy(const wchar_t* host, uint16_t port, const wchar_t* user,
                           const wchar_t* password) {
  base::Settings& settings = base::GlobalSettings();
  settings.SetProxyHost(base::RefStringW(host, -1));
  settings.SetProxyPort(port);
  settings.SetProxyUser(base::RefStringW(user, -1));
  settings.SetProxyPassword(base::RefStringW(password, -1));
}

void StandInTest::Script(const std::string& standIn, const std::string& json) {
  // A failure here leaves only this helper; the calling test goes on, with the failure recorded.
  ASSERT_TRUE(loopback::SetScript(standIn, json)) << standIn;
}

std::vector<loopback::LogRecord> StandInTest::Log(const std::string& standIn) {
  return loopback::ReadLog(standIn);
}

}  // namespace service_test

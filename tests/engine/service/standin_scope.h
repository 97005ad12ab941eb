// Helpers of the online service tests: the names of the stand-ins, a fixture that empties
// their scripts and logs and puts the settings' proxy back, and script texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/ref_string.h"
#include "tests/support/loopback/loopback_client.h"

namespace service_test {

extern const char kService[];  // "service"
extern const char kProxy[];    // "proxy"

// {"reply": {"body": <bytes>}} plus further reply keys (a JSON fragment such as
// "\"status\": 500"), and script keys after the reply.
std::string ReplyScript(const std::string& body, const std::string& replyKeys = "",
                        const std::string& scriptKeys = "");

std::string Str(const base::RefStringA& s);

// Empties the stand-ins' scripts and logs before and after each test and restores the proxy
// settings it changed.
class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void SetProxy(const wchar_t* host, uint16_t port, const wchar_t* user,
                const wchar_t* password);
  void Script(const std::string& standIn, const std::string& json);
  std::vector<loopback::LogRecord> Log(const std::string& standIn);

 private:
  base::RefStringW host_, user_, password_;
  uint16_t port_ = 0;
};

}  // namespace service_test

// Posts to the web-service stand-in (HTTPS on 127.0.0.1:443, certificate of the test CA),
// directly and through the proxy stand-in.
#include "engine/service/service_post.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/service/request_bodies.h"
#include "tests/engine/service/standin_scope.h"

namespace {

using base::RefStringA;
using service_test::kProxy;
using service_test::kService;
using service_test::ReplyScript;
using service_test::Str;

class ServicePostTest : public service_test::StandInTest {
 protected:
  // A signed mail-check body for text, posted as the update check posts (5 s time-outs).
  engine::ServiceResult PostMail(const std::string& text, RefStringA* answer) {
    RefStringA body;
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(engine::BuildMailCheckBody(text.c_str(), &body), engine::kServiceOk);
    return engine::PostToService(body.GetString(), static_cast<uint32_t>(body.GetLength()),
                                 answer);
  }
};

TEST_F(ServicePostTest, SignedMailsReachTheServiceAsTheyAre) {
  struct Mail {
    const char* what;
    std::string text;
  };
  // Each text would be damaged by a different slip in the encoding. Sent unescaped, the "&" in the
  // third mail would start a new form field, and "%41+" would be decoded to "A ".
  const Mail kMails[] = {
      {"CRLF line ends", "Subject: a\r\nFrom: b\r\n\r\nline 1\r\nline 2\r\n"},
      {"bytes above 127", "Subject: \xc4\xd6\xdc\r\n\r\n\xe9t\xe9 \xff\x80"},
      {"form characters", "Subject: 1+1=2 & 100%\r\n\r\na=b&c=%41+"},
  };
  for (const Mail& m : kMails) {
    SCOPED_TRACE(m.what);
    // The log gathers requests until it is cleared. Without this, the second mail would find two
    // records where one is expected.
    loopback::ClearLog(kService);
    RefStringA body;
    ASSERT_EQ(engine::BuildMailCheckBody(m.text.c_str(), &body), engine::kServiceOk);
    RefStringA answer;
    ASSERT_EQ(engine::RequestVerdict(body.GetString(), static_cast<uint32_t>(body.GetLength()),
                                     &answer),
              engine::kServiceOk);
    EXPECT_EQ(Str(answer), "OK:0\n");
    const auto log = Log(kService);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Get("signature"), "A") << "the service accepts the signature";
    // Compares the decoded form field with the text before encoding, so escaping and unescaping
    // must cancel out byte for byte.
    EXPECT_EQ(log[0].Get("form:email"), m.text);
    EXPECT_EQ(log[0].Get("method"), "POST");
    EXPECT_EQ(log[0].Get("path"), "/checkphishing.cgi");
    EXPECT_EQ(log[0].Header("user-agent"), "InetURL/1.0");
    EXPECT_EQ(log[0].Header("content-type"), "application/x-www-form-urlencoded");
  }
}

TEST_F(ServicePostTest, TheServiceChecksTheSignature) {
  RefStringA signedBody;
  ASSERT_EQ(engine::BuildMailCheckBody("Subject: x\r\n\r\nbody", &signedBody),
            engine::kServiceOk);
  std::string tampered = Str(signedBody);
  // Changes one letter and keeps the length, so only the signature can give the change away. The
  // search has to succeed: it relies on the letters of "body" standing unescaped in the form, as
  // npos would index outside the string.
  tampered[tampered.find("body")] = 'B';
  RefStringA domainBody;
  ASSERT_EQ(engine::BuildDomainBody("example.com", &domainBody), engine::kServiceOk);
  struct Case {
    const char* what;
    std::string body;
    const char* signature;  // as the stand-in judged it
    const char* answer;
  };
  // The mail body and the domain body are signed with different keys, and the service accepts
  // both. The last row has no signature at all and gets the same answer as a wrong one, though the
  // log tells "none" from "bad".
  const Case kCases[] = {
      {"signed with key A", Str(signedBody), "A", "OK:0\n"},
      {"signed with key B", Str(domainBody), "B", "OK:0\n"},
      {"changed after signing", tampered, "bad", "ERROR:100 bad signature\n"},
      {"not signed", "email=x", "none", "ERROR:100 bad signature\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    loopback::ClearLog(kService);
    RefStringA answer;
    ASSERT_EQ(engine::PostToService(c.body.data(), static_cast<uint32_t>(c.body.size()),
                                    &answer),
              engine::kServiceOk);
    EXPECT_EQ(Str(answer), c.answer);
    const auto log = Log(kService);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Get("signature"), c.signature);
  }
}

TEST_F(ServicePostTest, AnswersMustArriveWhole) {
  std::string large;
  // A repeating alphabet rather than one repeated letter, so that pieces joined in the wrong order
  // are likely to show. With "OK:1\n" in front, the answer is 1005 bytes long.
  for (int i = 0; i < 1000; ++i) large += static_cast<char>('a' + i % 26);
  // The length counts both NULs: 5 bytes up to the line feed, a NUL, 7 letters and a last NUL make
  // 14.
  const std::string withNul("OK:1\n\0payload\0", 14);
  struct Case {
    const char* what;
    std::string script;
    int32_t result;
    std::string answer;  // what the answer holds afterwards
  };
  // Three outcomes are told apart. A complete answer is kServiceOk whatever it says, except that
  // ERROR:101 is kServiceRefused, while ERROR:102 is not. A bad status or a broken transfer is
  // kServiceSendFailed, but the bytes that did arrive stay in the answer, so a caller must look at
  // the result before using the text.
  const Case kCases[] = {
      {"over 255 bytes", ReplyScript("OK:2\n" + large), engine::kServiceOk, "OK:2\n" + large},
      {"NUL bytes", ReplyScript(withNul), engine::kServiceOk, withNul},
      {"no line feed is still an answer", ReplyScript("OK:1"), engine::kServiceOk, "OK:1"},
      {"ERROR:101 is a refusal", ReplyScript("ERROR:101 blocked\n"), engine::kServiceRefused,
       "ERROR:101 blocked\n"},
      {"another error is an answer", ReplyScript("ERROR:102 x\n"), engine::kServiceOk,
       "ERROR:102 x\n"},
      {"cut short of its Content-Length", ReplyScript("OK:1\n" + large, "\"cut\": 100"),
       engine::kServiceSendFailed, "OK:1\n" + large},
      {"status 500", ReplyScript("OK:1\n", "\"status\": 500"), engine::kServiceSendFailed,
       "OK:1\n"},
      {"status 404 with a body", ReplyScript("OK:1\n", "\"status\": 404"),
       engine::kServiceSendFailed, "OK:1\n"},
      {"closed without an answer", "{\"reply\": {\"close\": true}}",
       engine::kServiceSendFailed, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Script(kService, c.script);
    // Starts with old text to show that the post replaces it. The row closed without an answer
    // expects an empty string, so clearing must not depend on bytes arriving.
    RefStringA answer("left over", 9);
    EXPECT_EQ(PostMail("Subject: x\r\n\r\nbody", &answer), c.result);
    EXPECT_EQ(Str(answer), c.answer);
  }
}

TEST_F(ServicePostTest, SilenceFailsAfterTheTimeOut) {
  Script(kService, "{\"reply\": {\"silence\": 12}}");
  RefStringA answer;
  // A steady clock, so that setting the system time during the wait can't falsify the measurement.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(PostMail("Subject: x\r\n\r\nbody", &answer), engine::kServiceSendFailed);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 4.0);
  EXPECT_LT(seconds, 11.0) << "the request's own time-out ends the wait";
}

TEST_F(ServicePostTest, ADeadPortFails) {
  // Names the port itself, here 1, where the test expects no listener. The failure then comes from
  // the connection, before any certificate or reply plays a part.
  RefStringA answer;
  EXPECT_EQ(engine::PostFormToPort("a=1", 3, L"localhost", 1, engine::kCheckPhishingPath,
                                   &answer, engine::kUpdateTimeoutMs),
            engine::kServiceSendFailed);
}

TEST_F(ServicePostTest, TheCertificateMustVerify) {
  struct Case {
    const char* what;
    const char* certificate;
    const wchar_t* server;
    int32_t result;
  };
  const Case kCases[] = {
      {"the test CA's localhost", "localhost", L"localhost", engine::kServiceOk},
      {"another name's certificate", "other_name", L"localhost", engine::kServiceSendFailed},
      {"a CA no store knows", "unknown_ca", L"localhost", engine::kServiceSendFailed},
      {"an address instead of the name", "localhost", L"127.0.0.1",
       engine::kServiceSendFailed},
  };
  // Built once and used for all rows, so that only the certificate and the server name differ
  // between them.
  RefStringA body;
  ASSERT_EQ(engine::BuildMailCheckBody("Subject: x\r\n\r\nbody", &body), engine::kServiceOk);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    loopback::ClearLog(kService);
    Script(kService, std::string("{\"certificate\": \"") + c.certificate + "\"}");
    RefStringA answer;
    // Calls PostForm directly because the server name has to vary, and PostToService takes none.
    EXPECT_EQ(engine::PostForm(body.GetString(), static_cast<uint32_t>(body.GetLength()),
                               c.server, engine::kCheckPhishingPath, &answer,
                               engine::kUpdateTimeoutMs),
              c.result);
    EXPECT_EQ(Log(kService).size(), c.result == engine::kServiceOk ? 1u : 0u)
        << "nothing is sent before the certificate verified";
  }
}

TEST_F(ServicePostTest, TheProxyTunnelsThePost) {
  struct Case {
    const char* what;
    const wchar_t* user;
    const wchar_t* password;
    bool demand;  // the proxy demands "anna:s3cret"
    int32_t result;
    std::vector<std::string> auth;  // what each CONNECT carried
  };
  // Credentials wait for the proxy's demand: the first CONNECT carries none, and only the second,
  // after the refusal, brings "anna:s3cret". With the user or the password missing there is no
  // second attempt, so the log holds a single "null" and the post fails.
  const Case kCases[] = {
      {"no credentials", L"", L"", false, engine::kServiceOk, {"null"}},
      {"credentials on demand", L"anna", L"s3cret", true, engine::kServiceOk,
       {"null", "anna:s3cret"}},
      {"a user without password sends none", L"anna", L"", true, engine::kServiceSendFailed,
       {"null"}},
      {"a password without user sends none", L"", L"s3cret", true, engine::kServiceSendFailed,
       {"null"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    loopback::ClearLog(kService);
    loopback::ClearLog(kProxy);
    // Set in every row, also when nothing is demanded, so that no row depends on what the one
    // before left behind.
    Script(kProxy, c.demand
                       ? "{\"require_auth\": {\"user\": \"anna\", \"password\": \"s3cret\"}}"
                       : "{}");
    SetProxy(L"127.0.0.1", BAITWARD_PROXY_STANDIN_PORT, c.user, c.password);
    RefStringA answer;
    EXPECT_EQ(PostMail("Subject: x\r\n\r\nvia proxy", &answer), c.result);
    std::vector<std::string> auth;
    for (const auto& record : Log(kProxy)) {
      EXPECT_EQ(record.Get("method"), "CONNECT");
      // The tunnel is asked for by name and not by address, the same name the certificate is
      // issued for.
      EXPECT_EQ(record.Get("target"), "localhost:443");
      // Reduces a record without the key and one with a null value to the same "null", so the rows
      // need only one spelling for "no credentials".
      auth.push_back(record.Has("auth") && record.Get("auth") != "null" ? record.Get("auth")
                                                                         : "null");
    }
    EXPECT_EQ(auth, c.auth);
    // A refused tunnel must end the request: falling back to a direct connection would leave a
    // record at the service.
    EXPECT_EQ(Log(kService).size(), c.result == engine::kServiceOk ? 1u : 0u);
  }
}

// Port 0 switches the proxy off even though host, user and password are filled in. Both logs are
// needed to show it: nothing at the proxy, one request at the service.
TEST_F(ServicePostTest, ProxyPortZeroGoesDirect) {
  SetProxy(L"127.0.0.1", 0, L"anna", L"s3cret");
  RefStringA answer;
  EXPECT_EQ(PostMail("Subject: x\r\n\r\ndirect", &answer), engine::kServiceOk);
  EXPECT_TRUE(Log(kProxy).empty());
  EXPECT_EQ(Log(kService).size(), 1u);
}

// Answer, body and server name are each null once, with the other arguments valid. The empty log
// at the end shows that the refusal comes before any sending.
TEST_F(ServicePostTest, NullArgumentsAreRefused) {
  RefStringA answer;
  EXPECT_EQ(engine::PostForm("a", 1, L"localhost", engine::kCheckPhishingPath, nullptr),
            engine::kServiceBadValue);
  EXPECT_EQ(engine::PostForm(nullptr, 1, L"localhost", engine::kCheckPhishingPath, &answer),
            engine::kServiceBadValue);
  EXPECT_EQ(engine::PostForm("a", 1, nullptr, engine::kCheckPhishingPath, &answer),
            engine::kServiceBadValue);
  EXPECT_TRUE(Log(kService).empty());
}

}  // namespace

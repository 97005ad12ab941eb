// The popularity query on the wire, against the search-engine stand-in on 127.0.0.1:80
// ("localhost", the default search host) and the proxy stand-in on 127.0.0.1:3128. The
// stand-in's own pages are chosen by the link host (see search_engine_standin.py).
#include "engine/popularity/popularity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/popularity/http_download.h"
#include "engine/popularity/search_config.h"
#include "foundation/settings/settings.h"
#include "tests/support/loopback/loopback_client.h"

namespace engine {
namespace {

const char kSearch[] = "search";
const char kProxy[] = "proxy";

base::RefStringW Wide(const wchar_t* text) { return base::RefStringW(text, -1); }

// Starts each test without a proxy, without scripts and with empty logs, so a log read in a test
// holds that test's requests alone. The settings are global and the logs outlive a test, so
// neither resets itself.
class PopularityStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProxy(L"", 0, L"", L"");
    loopback::ClearScript(kSearch);
    loopback::ClearScript(kProxy);
    loopback::ClearLog(kSearch);
    loopback::ClearLog(kProxy);
  }
  // The proxy settings are shared by the whole program; left in place, they would send the queries
  // of later tests through the proxy.
  void TearDown() override {
    SetProxy(L"", 0, L"", L"");
    loopback::ClearScript(kProxy);
  }

  // Writes the global settings that the next query works with. An empty host is how these tests
  // ask for a direct connection.
  static void SetProxy(const wchar_t* host, uint16_t port, const wchar_t* user,
                       const wchar_t* password) {
    base::Settings& settings = base::GlobalSettings();
    settings.SetProxyHost(Wide(host));
    settings.SetProxyPort(port);
    settings.SetProxyUser(Wide(user));
    settings.SetProxyPassword(Wide(password));
  }

  // Both outputs start at 12345, a value no row expects, so an output the query leaves unset shows
  // up. The age is expected to be -1 whether or not a count is found.
  static int32_t Popularity(const char* host) {
    int32_t popularity = 12345;
    int32_t age = 12345;
    GetPopularity(host, "unused.example", &popularity, &age);
    EXPECT_EQ(-1, age) << host;
    return popularity;
  }
};

TEST_F(PopularityStandInTest, CountOfEachKindOfPage) {
  // The host picks the page. A popularity of 0 means the page says nothing matched, while -1 means
  // no count could be obtained, so the two must not be mixed up.
  struct Case {
    const char* what;
    const char* host;
    int32_t popularity;
  } cases[] = {
      {"thousands separators", "sep.example", 1234567},
      {"of without about", "plain.example", 42},
      {"no match", "none.example", 0},
      {"32-character count text", "long.example", -1},
      {"count after more than 8 KB", "large.example", 8192},
      {"empty body", "empty.example", -1},
      {"redirection", "moved.example", -1},
      {"server error", "error.example", -1},
      {"ordinary page", "10.1.2.3", 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.popularity, Popularity(c.host)) << c.what;
  }
  // One request each, no redirection followed.
  EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), loopback::ReadLog(kSearch).size());
}

TEST_F(PopularityStandInTest, RequestAsItGoesOnTheWire) {
  ASSERT_EQ(1234567, Popularity("sep.example"));
  // The ampersand and the equals sign try to add a second hl parameter to the query.
  ASSERT_EQ(100, Popularity("a.example&hl=de"));
  const std::vector<loopback::LogRecord> log = loopback::ReadLog(kSearch);
  // Stops here on a wrong count, since the lines below index both records.
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ("GET", log[0].Get("method"));
  EXPECT_EQ("/search?q=link:sep.example&hl=en", log[0].Get("target"));
  EXPECT_EQ("HTTP/1.1", log[0].Get("version"));
  EXPECT_EQ("HttpDownload", log[0].Header("user-agent"));
  EXPECT_EQ(BAITWARD_SEARCH_HOST, log[0].Get("host"));
  // A host with "&hl=de" stays one value: the parameter is not rewritten.
  EXPECT_EQ("/search?q=link:a.example%26hl%3Dde&hl=en", log[1].Get("target"));
  // These fields are the server's view after decoding: %26 and %3D turn back into the host's own
  // characters, and hl keeps the value en.
  EXPECT_EQ("a.example&hl=de", log[1].Get("link_host"));
  EXPECT_EQ("en", log[1].Get("hl"));
}

TEST_F(PopularityStandInTest, ThroughTheProxy) {
  // The auth list gives both the number of requests the proxy must see and the credentials on
  // each. With user u and password p, the first request goes out bare, is challenged, and is
  // repeated with "u:p".
  struct Case {
    const char* what;
    const char* requireAuth;  // script of the proxy stand-in, or null
    const wchar_t* user;
    const wchar_t* password;
    int32_t popularity;
    std::vector<std::string> auth;  // Proxy-Authorization per request ("" none)
  } cases[] = {
      {"without credentials", nullptr, L"", L"", 1234567, {""}},
      {"user and password after the challenge", R"({"user": "u", "password": "p"})", L"u",
       L"p", 1234567, {"", "u:p"}},
      {"user with an empty password", R"({"user": "u", "password": ""})", L"u", L"", 1234567,
       {"", "u:"}},
      {"a proxy that wants credentials we do not have", R"({"user": "u", "password": "p"})",
       L"", L"secret", -1, {""}},
  };
  for (const Case& c : cases) {
    // Both logs are emptied for each row, because the checks below count the requests of one row.
    loopback::ClearLog(kProxy);
    loopback::ClearLog(kSearch);
    if (c.requireAuth != nullptr) {
      // The row's text is put in as a JSON object, giving for example {"require_auth": {"user":
      // "u", "password": "p"}}.
      ASSERT_TRUE(loopback::SetScript(
          kProxy, std::string(R"({"require_auth": )") + c.requireAuth + "}"))
          << c.what;
    } else {
      loopback::ClearScript(kProxy);
    }
    SetProxy(L"127.0.0.1", BAITWARD_PROXY_STANDIN_PORT, c.user, c.password);
    EXPECT_EQ(c.popularity, Popularity("sep.example")) << c.what;
    const std::vector<loopback::LogRecord> log = loopback::ReadLog(kProxy);
    ASSERT_EQ(c.auth.size(), log.size()) << c.what;
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ("GET", log[i].Get("method")) << c.what;
      // Absolute form; WinINet may name the default port.
      std::string target = log[i].Get("target");
      const std::string prefix = std::string("http://") + BAITWARD_SEARCH_HOST;
      if (target.compare(0, prefix.size() + 3, prefix + ":80") == 0) {
        target.erase(prefix.size(), 3);
      }
      EXPECT_EQ(prefix + "/search?q=link:sep.example&hl=en", target)
          << c.what << ": absolute form";
      // A missing auth field and the text "null" both count as a request without credentials.
      EXPECT_EQ(c.auth[i], log[i].Has("auth") && log[i].Get("auth") != "null"
                               ? log[i].Get("auth")
                               : "")
          << c.what << " request " << i;
    }
    // A challenged request stops at the proxy. The rows with a user therefore show two requests
    // there but one here, and the row without a user shows none here.
    EXPECT_EQ(c.popularity >= 0 ? 1u : 0u, loopback::ReadLog(kSearch).size())
        << c.what << ": forwarded to the search engine";
  }
}

TEST_F(PopularityStandInTest, ProxyPortZeroFails) {
  // With a proxy host set, port 0 must fail outright; both logs stay empty, so the query neither
  // falls back to a direct connection nor tries the proxy's usual port.
  SetProxy(L"127.0.0.1", 0, L"", L"");
  EXPECT_EQ(-1, Popularity("sep.example"));
  EXPECT_TRUE(loopback::ReadLog(kSearch).empty());
  EXPECT_TRUE(loopback::ReadLog(kProxy).empty());
}

TEST_F(PopularityStandInTest, DownloadKeepsTheBodyAndReportsEachFailure) {
  using InternetServices::CISException;
  using InternetServices::HttpDownload;
  {
    HttpDownload download(nullptr);
    download.Download(L"/search?q=link:large.example&hl=en", L"localhost", 80);
    // Requires more than 8192 bytes before the body is used, so the text searched for below has to
    // survive a download larger than 8 KB.
    ASSERT_GT(download.GetLength(), 8192u);
    const std::string body(download.GetData(), download.GetLength());
    EXPECT_NE(std::string::npos, body.find("of about <b>8192</b>"));
    // The length leaves out the closing 0 byte, so the index equal to the length is still
    // readable.
    EXPECT_EQ('\0', download.GetData()[download.GetLength()]) << "a 0 byte after the data";
    // A second download replaces the first body; an empty answer must leave a null pointer and
    // length 0, not the old page.
    download.Download(L"/search?q=link:empty.example&hl=en", L"localhost", 80);
    EXPECT_EQ(0u, download.GetLength()) << "the same object again";
    EXPECT_EQ(nullptr, download.GetData());
  }
  struct Case {
    const char* what;
    const wchar_t* url;
    uint16_t port;
    // The code carried by the exception: 9 for an answer with an unwanted status, 8 when no
    // connection is made, 3 for a page over the limit.
    int32_t code;
  } cases[] = {
      {"redirection is not followed", L"/search?q=link:moved.example&hl=en", 80, 9},
      {"server error", L"/search?q=link:error.example&hl=en", 80, 9},
      {"nothing listens", L"/search?q=link:sep.example&hl=en", 1, 8},
      {"page over the limit", L"/search?q=link:huge.example&hl=en", 80, 3},
  };
  // A page beyond the download's limit is refused, not read into ever more memory.
  ASSERT_TRUE(loopback::SetScript(
      kSearch, R"({"rules": [{"when": {"query_contains": "huge.example"},
                  "reply": {"body": "0123456789abcdef", "repeat": 300000}}]})"));
  // The scripted rule matches the huge.example row alone. Its body is 16 characters repeated
  // 300000 times, 4,800,000 bytes.
  for (const Case& c : cases) {
    HttpDownload download(nullptr);
    // Stays 0 when nothing is thrown, which no row expects, so a download that succeeds fails the
    // check.
    int32_t code = 0;
    try {
      download.Download(c.url, L"localhost", c.port);
    } catch (const CISException& e) {
      code = e.GetCode();
    }
    EXPECT_EQ(c.code, code) << c.what;
    // After a failure the object must hold no data, not even the part of a page read before the
    // limit was hit.
    EXPECT_EQ(0u, download.GetLength()) << c.what;
  }
}

TEST_F(PopularityStandInTest, SilentServerEndsAfterTheTimeOut) {
  // A steady clock keeps the measured time right when the system time is changed during the wait.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(-1, Popularity("silent.example"));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  // The lower bound rules out a query that failed at once; both bounds leave slack around the 20
  // seconds.
  EXPECT_GE(seconds, 15) << "waited for the answer";
  EXPECT_LT(seconds, 38) << "ended by the 20 s time-out, not by the server";
}

}  // namespace
}  // namespace engine

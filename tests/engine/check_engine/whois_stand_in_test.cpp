// The stand-in WHOIS library through the component's header of the library's objects, loaded
// by full path from a folder of its own as the engine loads the real one: every scripted
// answer, NULL, a throw caught on this side of the boundary, waits, the counters, the country
// names, the script file, and no object left alive.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/check_engine/whois_library.h"
#include "foundation/base/platform.h"
#include "tests/support/whois_library/whois_stand_in_control.h"

namespace engine {
namespace {

using whois_stand_in::WhoisStandIn;

// Each test gets a freshly created session, and TearDown requires that nothing the library counts
// is still alive once that session is released. A test must therefore release every result, extra
// session and country-names object it obtains. A test that releases session_ itself has to set it
// to null, or TearDown releases it a second time.
class WhoisStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here skips the test body, but gtest still runs TearDown. That is why
    // TearDown checks both the session and the library before it uses them.
    ASSERT_TRUE(library_.IsLoaded()) << "Tessilyn.dll in whois_library\\: " << GetLastError();
    session_ = library_.CreateSessionEntry()();
    ASSERT_NE(nullptr, session_);
  }
  void TearDown() override {
    if (session_) session_->Release();
    if (library_.IsLoaded()) {
      EXPECT_EQ(0, library_.LiveObjects()) << "objects left alive";
    }
  }

  // The load happens while the fixture is constructed, where a gtest ASSERT cannot be used, so
  // SetUp checks its outcome. The library object is destroyed only after TearDown has released the
  // session and read the live count.
  WhoisStandIn library_ = WhoisStandIn::Load(WhoisStandIn::PathBesideProgram("whois_library"));
  WhoisSession* session_ = nullptr;
};

// What a result's getters answer; nullptr stands for NULL.
struct AnswerCase {
  const char* what;
  const char* line;
  const char* query;
  const char* domainName;
  // When false, GetOwner must answer NULL, and the contact and address columns of the row are not
  // compared.
  bool owner;
  const char* name;
  const char* organisation;
  const char* countryCode;
  // When false, the owner must have no address object, and the full text and the three parts are
  // not compared.
  bool address;
  const char* fullText;
  const char* part1;
  const char* part2;
  const char* part3;
  const char* raw;
};

const AnswerCase kAnswers[] = {
    {"person and organisation",
     "person.example|answer|name=Jane Roe|org=Roe Trading Ltd|address=1 Main Street, "
     "Springfield|country=US|raw=Domain Name: PERSON.EXAMPLE\\r\\nRegistrant: Jane Roe",
     "person.example", "person.example", true, "Jane Roe", "Roe Trading Ltd", "US", true,
     "1 Main Street, Springfield", nullptr, nullptr, nullptr,
     "Domain Name: PERSON.EXAMPLE\r\nRegistrant: Jane Roe"},
    {"organisation only", "org.example|answer|org=Nur Firma GmbH|country=DE|raw=r",
     "org.example", "org.example", true, nullptr, "Nur Firma GmbH", "DE", false, nullptr,
     nullptr, nullptr, nullptr, "r"},
    {"address in parts",
     "parts.example|answer|name=Max|part1=Hauptstr. 1|part2=12345 Berlin|part3=Germany|raw=r",
     "parts.example", "parts.example", true, "Max", nullptr, nullptr, true, nullptr,
     "Hauptstr. 1", "12345 Berlin", "Germany", "r"},
    {"no country code", "nocountry.example|answer|name=Nobody|raw=r", "nocountry.example",
     "nocountry.example", true, "Nobody", nullptr, nullptr, false, nullptr, nullptr, nullptr,
     nullptr, "r"},
    {"no owner at all", "noowner.example|answer|raw=r", "noowner.example", "noowner.example",
     false, nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr, nullptr, "r"},
    {"another domain name", "other.example|answer|domain=elsewhere.example|name=X",
     "other.example", "elsewhere.example", true, "X", nullptr, nullptr, false, nullptr, nullptr,
     nullptr, nullptr, nullptr},
    {"empty domain name", "emptyname.example|answer|domain=|raw=r", "emptyname.example", "",
     false, nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr, nullptr, "r"},
    {"raw text with markup, ampersand and control bytes",
     "hostile.example|answer|raw=a]]>b<c>&amp;\\x01\\x0C\\x1Fz|name=<b>&\\|\\\\",
     "hostile.example", "hostile.example", true, "<b>&|\\", nullptr, nullptr, false, nullptr,
     nullptr, nullptr, nullptr, "a]]>b<c>&amp;\x01\x0C\x1Fz"},
    {"empty raw text", "emptyraw.example|answer|raw=", "emptyraw.example", "emptyraw.example",
     false, nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr, nullptr, ""},
    {"the domain matched without regard to case", "Mixed.Example|answer|name=M",
     "mIXED.eXAMPLE", "mIXED.eXAMPLE", true, "M", nullptr, nullptr, false, nullptr, nullptr,
     nullptr, nullptr, nullptr},
    {"CR LF line end", "crlf.example|answer|name=C\r", "crlf.example", "crlf.example", true,
     "C", nullptr, nullptr, false, nullptr, nullptr, nullptr, nullptr, nullptr},
};

TEST_F(WhoisStandInTest, EveryScriptedAnswer) {
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE(c.what);
    // SetScript returns how many lines of the given text it could not read, so 0 means the whole
    // row was accepted.
    ASSERT_EQ(0, library_.SetScript(c.line));
    WhoisResult* result = session_->Query(c.query);
    ASSERT_NE(nullptr, result);
    EXPECT_STREQ(c.domainName, result->GetDomainName());
    EXPECT_STREQ(c.raw, result->GetRawText());
    const WhoisContact* owner = result->GetOwner();
    // A null on the wrong side ends the test here, before anything is dereferenced. The result is
    // then not released, so TearDown reports a live object as well; that second failure follows
    // from the first.
    ASSERT_EQ(c.owner, owner != nullptr);
    if (owner) {
      EXPECT_STREQ(c.name, owner->GetName());
      EXPECT_STREQ(c.organisation, owner->GetOrganisation());
      EXPECT_STREQ(c.countryCode, owner->GetCountryCode());
      const WhoisAddress* address = owner->GetAddress();
      ASSERT_EQ(c.address, address != nullptr);
      if (address) {
        EXPECT_STREQ(c.fullText, address->GetFullText());
        EXPECT_STREQ(c.part1, address->GetPart1());
        EXPECT_STREQ(c.part2, address->GetPart2());
        EXPECT_STREQ(c.part3, address->GetPart3());
      }
    }
    // The owner and its address are not counted as objects of their own. The test never releases
    // them and reads them only before the result is released.
    EXPECT_EQ(2, library_.LiveObjects()) << "the session and the result";
    result->Release();
  }
}

TEST_F(WhoisStandInTest, NullAndThrowReachTheCaller) {
  // Three different queries must give NULL: a domain scripted as null, a domain no line mentions,
  // and a null domain pointer.
  ASSERT_EQ(0, library_.SetScript("null.example|null\n"
                                  "throw.example|throw|message=server gone away\n"
                                  "plain-throw.example|throw\n"));
  EXPECT_EQ(nullptr, session_->Query("null.example"));
  EXPECT_EQ(nullptr, session_->Query("unscripted.example"));
  EXPECT_EQ(nullptr, session_->Query(nullptr));
  const struct {
    const char* what;
    const char* domain;
    const char* message;
  } kThrows[] = {{"with a message", "throw.example", "server gone away"},
                 {"without one", "plain-throw.example", "WHOIS query failed"}};
  for (const auto& c : kThrows) {
    SCOPED_TRACE(c.what);
    // This starts out empty, so a query that returns without throwing fails the message comparison
    // below.
    std::string caught;
    try {
      WhoisResult* result = session_->Query(c.domain);
      // If the query wrongly returns a result, it is released, so that the missing exception is
      // the only failure shown.
      if (result) result->Release();
    } catch (const std::exception& e) {
      caught = e.what();
    }
    EXPECT_EQ(c.message, caught);
  }
  // A query is counted under its domain even when it ends in an exception or finds no script line.
  EXPECT_EQ(1, library_.QueryCount("throw.example"));
  EXPECT_EQ(1, library_.QueryCount("unscripted.example"));
}

TEST_F(WhoisStandInTest, LinesThatCannotBeReadAreSkippedAndCounted) {
  const struct {
    const char* what;
    const char* line;
  } kBadLines[] = {
      {"no domain", "|answer|name=x"},
      {"no action", "a.example"},
      {"unknown action", "a.example|reply|name=x"},
      {"unknown key", "a.example|answer|owner=x"},
      {"unknown flag", "a.example|answer|wait"},
      {"unknown escape", "a.example|answer|name=\\q"},
      {"escape at the end", "a.example|answer|name=x\\"},
      {"short hex escape", "a.example|answer|name=\\x4"},
      {"hex escape of a zero byte", "a.example|answer|name=\\x00"},
      {"hex escape with a non-digit", "a.example|answer|name=\\xG1"},
      {"delay not a number", "a.example|answer|delay=5s"},
      {"delay empty", "a.example|answer|delay="},
      {"delay beyond the limit", "a.example|answer|delay=600001"},
  };
  // The skipped-line total grows over several SetScript calls, so it is cleared first to make the
  // sum below cover this table alone.
  library_.ResetCounters();
  for (const auto& c : kBadLines) {
    SCOPED_TRACE(c.what);
    // Each row is a script of one unreadable line, so every call must report exactly 1. The query
    // after it shows that no part of the line took effect: a.example stays without an answer even
    // where only the last field was wrong.
    EXPECT_EQ(1, library_.SetScript(c.line));
    EXPECT_EQ(nullptr, session_->Query("a.example"));
  }
  // SetScript reports the lines of one call, while this counter holds the sum since the reset,
  // here one for every row of the table.
  EXPECT_EQ(static_cast<int32_t>(sizeof(kBadLines) / sizeof(kBadLines[0])), library_.SkippedLines());

  // Bad lines among good ones cost only themselves; blank lines and comments are no lines.
  EXPECT_EQ(2, library_.SetScript("# a comment\n"
                                  "\n"
                                  "good.example|answer|name=G\n"
                                  "a.example|reply\n"
                                  "later.example|answer|name=first\n"
                                  "\xFF\xFE|||\n"
                                  "later.example|answer|name=second"));
  for (const char* domain : {"good.example", "later.example"}) {
    WhoisResult* result = session_->Query(domain);
    ASSERT_NE(nullptr, result) << domain;
    EXPECT_STREQ(domain[0] == 'g' ? "G" : "second", result->GetOwner()->GetName());
    result->Release();
  }
}

TEST_F(WhoisStandInTest, DelayAndBlockUntilReleased) {
  ASSERT_EQ(0, library_.SetScript("slow.example|answer|delay=300|name=S\n"
                                  "stuck.example|null|block\n"));
  const auto start = std::chrono::steady_clock::now();
  WhoisResult* slow = session_->Query("slow.example");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_NE(nullptr, slow);
  slow->Release();
  EXPECT_GE(elapsed, std::chrono::milliseconds(280));  // the timer's granularity

  std::atomic<bool> returned{false};
  // The query that blocks runs on a second thread, using the fixture's session, so that this
  // thread stays free to release it.
  std::thread blocked([&] {
    WhoisResult* result = session_->Query("stuck.example");
    if (result) result->Release();
    returned = true;
  });
  while (library_.QueryCount("stuck.example") == 0) Sleep(5);
  // The loop above ends once the query has been counted, which shows that the worker has entered
  // the library. The pause then gives a query that fails to block enough time to return and set
  // the flag.
  Sleep(200);
  // This must stay an EXPECT. An ASSERT would leave the function while the thread is still
  // joinable, and the std::thread destructor would then end the whole process.
  EXPECT_FALSE(returned) << "a blocked query returned before it was released";
  library_.ReleaseBlocked();
  // Joining before the last check makes sure the worker has stored its flag, and that it no longer
  // uses the session when TearDown releases it.
  blocked.join();
  EXPECT_TRUE(returned);
}

TEST_F(WhoisStandInTest, CountersAndConcurrentQueries) {
  ASSERT_EQ(0, library_.SetScript("busy.example|answer|name=B"));
  library_.ResetCounters();
  session_->ResetConnection();
  session_->ResetConnection();
  session_->SetProxy("proxy.example", 3128);
  session_->SetProxy("second-proxy.example", 8080);
  EXPECT_EQ(2, library_.ResetConnectionCount());
  std::string host;
  int32_t port = 0;
  // LastProxy returns 2 for the two SetProxy calls since the reset and hands back the host and
  // port of the later one.
  EXPECT_EQ(2, library_.LastProxy(&host, &port));
  EXPECT_EQ("second-proxy.example", host);
  EXPECT_EQ(8080, port);

  constexpr int kThreads = 4;
  constexpr int kQueries = 250;
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Every thread works on a session of its own, so the load falls on what the sessions share:
      // the script, the counters and the live count.
      WhoisSession* own = library_.CreateSessionEntry()();
      for (int i = 0; i < kQueries; ++i) {
        // Odd rounds ask in lower case and even rounds in mixed case. Both must match the one
        // script line and be counted under the same name, which gives 4 * 250 = 1000 for
        // busy.example.
        WhoisResult* result = own->Query(i % 2 ? "busy.example" : "BUSY.example");
        if (result && result->GetOwner()) ++answered;
        if (result) result->Release();
      }
      own->Release();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(kThreads * kQueries, answered.load());
  EXPECT_EQ(kThreads * kQueries, library_.QueryCount("busy.example"));
  EXPECT_EQ(0, library_.QueryCount("never.example"));
  // The four thread sessions and all their results must be gone by now. A live count that lost an
  // update under concurrent use would also show up here.
  EXPECT_EQ(1, library_.LiveObjects()) << "only the fixture's session";

  // The library the code under test loaded answers the same counters.
  WhoisStandIn loaded = WhoisStandIn::FindLoaded();
  ASSERT_TRUE(loaded.IsLoaded());
  EXPECT_EQ(library_.Module(), loaded.Module());
  EXPECT_EQ(kThreads * kQueries, loaded.QueryCount("busy.example"));
}

TEST_F(WhoisStandInTest, CountryNamesByPrimaryLanguage) {
  // The primary language is the low ten bits of a Windows language identifier. 1031 is 0x0407 and
  // the Swiss one is 0x0807, so both reduce to 7 and give German names; 1033 and 9 both reduce to
  // 9, English. French reduces to 12 and gets no object. An unknown or empty country code still
  // gives a name, the empty string.
  const struct {
    const char* what;
    uint16_t language;
    const char* code;
    const char* name;  // nullptr: no object in that language
  } kCases[] = {
      {"German (Germany)", 1031, "DE", "Deutschland"},
      {"German (Switzerland)", 0x0807, "AT", "\xD6sterreich"},
      {"English (United States)", 1033, "DE", "Germany"},
      {"English, neutral", 9, "GB", "United Kingdom"},
      {"an unknown code", 1033, "XX", ""},
      {"an empty code", 1031, "", ""},
      {"French", 1036, "DE", nullptr},
      {"neutral language", 0, "DE", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CountryNames* names = session_->CreateCountryNames(c.language, 0, 0);
    ASSERT_EQ(c.name != nullptr, names != nullptr);
    if (names) {
      // The name is held by reference, so it is compared before the object it came from is
      // released.
      const std::string& name = names->GetName(c.code);
      EXPECT_EQ(c.name, name);
      names->Release();
    }
  }

  // The names outlive the session that made them.
  CountryNames* names = session_->CreateCountryNames(1031, 0, 0);
  ASSERT_NE(nullptr, names);
  session_->Release();
  // The session is already released, and the null keeps TearDown from doing it again. The names
  // object is still counted as alive until its own Release below.
  session_ = nullptr;
  EXPECT_EQ("T\xFCrkei", names->GetName("TR"));
  names->Release();
}

// The script file is read when the first session of a load of the library is made.
TEST(WhoisStandInFileTest, ScriptFileNamedByTheEnvironment) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  ASSERT_NE(0u, GetTempPathA(MAX_PATH, folder));
  // With 0 as the unique number, Windows picks an unused name and creates the file, so the path
  // stays reserved until the test writes to it and deletes it at the end.
  ASSERT_NE(0u, GetTempFileNameA(folder, "whs", 0, path));
  // Binary mode keeps the CR LF line ends exactly as written, so reading the file also covers that
  // form.
  FILE* file = std::fopen(path, "wb");
  ASSERT_NE(nullptr, file);
  std::fputs("# demonstration script\r\nfile.example|answer|org=From The File|country=NL\r\n"
             "broken line\r\n",
             file);
  std::fclose(file);
  // The variable has to be set before the session below is made, because that is when the script
  // is read.
  ASSERT_TRUE(SetEnvironmentVariableA("BAITWARD_WHOIS_SCRIPT", path));
  {
    WhoisStandIn library = WhoisStandIn::Load(WhoisStandIn::PathBesideProgram("whois_library"));
    ASSERT_TRUE(library.IsLoaded());
    WhoisSession* session = library.CreateSessionEntry()();
    ASSERT_NE(nullptr, session);
    WhoisResult* result = session->Query("file.example");
    ASSERT_NE(nullptr, result);
    EXPECT_STREQ("From The File", result->GetOwner()->GetOrganisation());
    EXPECT_STREQ("NL", result->GetOwner()->GetCountryCode());
    result->Release();
    // Of the three lines in the file, the comment is not counted, the second is read, and "broken
    // line" has no action, which leaves one skipped line.
    EXPECT_EQ(1, library.SkippedLines());
    session->Release();
    EXPECT_EQ(0, library.LiveObjects());
  }
  // Cleared so that sessions made later in this process do not pick up a script path whose file is
  // gone.
  SetEnvironmentVariableA("BAITWARD_WHOIS_SCRIPT", nullptr);
  DeleteFileA(path);
}

// The copy beside the program, where the engine finds it beside the component, is the same
// library.
TEST(WhoisStandInFileTest, BesideTheProgramToo) {
  // An empty folder name stands for the program's own folder.
  WhoisStandIn library = WhoisStandIn::Load(WhoisStandIn::PathBesideProgram(""));
  ASSERT_TRUE(library.IsLoaded()) << GetLastError();
  // Looking up the export is enough here: no session is made, so there is nothing to release.
  EXPECT_NE(nullptr, base::platform::ResolveProc<CreateWhoisSessionFunction>(library.Module(),
                                                                 kCreateWhoisSessionExport));
}

}  // namespace
}  // namespace engine

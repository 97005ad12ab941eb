// The check engine and its mail check worker end to end: the web-service and search-engine
// stand-ins on the loopback ports, the stand-in WHOIS library beside the program, GeoIP.dat,
// and a cache database of each test's own.
#include <chrono>
#include <cstring>
#include <thread>

#include "foundation/base/ansi_text.h"
#include "foundation/settings/settings.h"
#include "storage/cache_database/cache_clock.h"
#include "tests/engine/check_engine/check_engine_fixture.h"

namespace check_engine_test {
namespace {

using engine::CheckEngine;
using engine::kAlreadyRated;
using engine::kCannotQueue;
using engine::kQueued;
using engine::kQueueRefused;

// The text in more lands inside the reply object, right after the body, so it must begin with a
// comma of its own.
std::string Reply(const std::string& body, const std::string& more = "") {
  return "{\"reply\": {\"body\": " + loopback::JsonString(body) + more + "}}";
}

// Returns the traffic and fills the two mail counters. The tests call it before and after a check
// and compare the differences, since the numbers run on within one engine.
int Traffic(CheckEngine& engine, int* countHtml, int* countHtmlPh) {
  int traffic = 0;
  EXPECT_EQ(0, engine.GetTraffic(&traffic, countHtml, countHtmlPh));
  return traffic;
}

// Sends four mails through one engine and follows each verdict to the mail, its row, the counters
// and the request that the service saw.
TEST_F(CheckEngineTest, VerdictsOfTheServiceWithAndWithoutLinks) {
  struct Case {
    const char* what;
    const char* answer;
    bool links;
    int rating;  // on the mail and as the row's status
    bool phishing;
  };
  // The digit after "OK:" becomes the rating, except that 0 turns into 3 when the mail has links.
  // Of these ratings, 1 alone raises the phishing counter.
  const Case cases[] = {
      {"no phishing, no links", "OK:0\n", false, 0, false},
      {"no phishing with links needs a manual rating", "OK:0\npayload", true, 3, false},
      {"phishing", "OK:1\nlure", true, 1, true},
      {"possibly phishing", "OK:2\n", true, 2, false},
  };
  ASSERT_TRUE(StartEngine());
  ScriptWhois("192.0.2.10|answer|name=Owner|country=DE|raw=r\n");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptService(Reply(c.answer));
    // Emptied for each case, so that the single request expected below belongs to this mail.
    loopback::ClearLog(kService);
    int html0 = 0, ph0 = 0;
    const int traffic0 = Traffic(*engine_, &html0, &ph0);
    // Each mail needs a new Message-ID: a completed one would be answered from the cache and never
    // reach the service.
    const std::string id = "verdict" + std::to_string(n++);
    auto mail = MakeMail(id, c.links ? std::vector<std::string>{"http://192.0.2.10/a"}
                                     : std::vector<std::string>{});
    EXPECT_EQ("checked " + MessageId(id), Check(mail.get()));
    EXPECT_EQ(c.rating, mail->GetRating());
    EXPECT_EQ(0u, mail->GetCheckFlags());
    int status = -1;
    bool complete = false;
    EXPECT_EQ(0, InfoOf(id, &status, &complete));
    EXPECT_EQ(c.rating, status);
    EXPECT_TRUE(complete);
    int html = 0, ph = 0;
    // The byte count depends on the size of the messages, so the test asks for growth and not for
    // a number.
    EXPECT_LT(traffic0, Traffic(*engine_, &html, &ph));
    EXPECT_EQ(html0 + 1, html);
    EXPECT_EQ(ph0 + (c.phishing ? 1 : 0), ph);
    const auto requests = loopback::ReadLog(kService);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("/checkphishing.cgi", requests[0].Get("path"));
    EXPECT_EQ("A", requests[0].Get("signature"));
    // Progress: the service stage, then one step per domain.
    EXPECT_EQ(c.links ? 2u : 1u, EntriesWith("progress " + MessageId(id)).size());
  }
}

// When the service gives no usable verdict the check ends there: the mail fails with code 1, gets
// no rating and no row, and its domains are not looked at.
TEST_F(CheckEngineTest, ServiceFailuresLeaveNoRow) {
  struct Case {
    const char* what;
    std::string script;
    uint32_t flags;
    bool bytesCounted;
  };
  // An answer that arrives but cannot be understood still adds to the traffic. A refusal and a
  // closed connection add nothing, and the closed connection sets no flag on the mail either.
  const Case cases[] = {
      {"refused", Reply("ERROR:101 refused\n"), engine::kCheckFlagRefused, false},
      {"no line feed", Reply("OK:1"), engine::kCheckFlagUnusable, true},
      {"an unknown status", Reply("HUH:1\n"), engine::kCheckFlagUnusable, true},
      {"dead service", "{\"reply\": {\"close\": true}}", 0, false},
  };
  ASSERT_TRUE(StartEngine());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptService(c.script);
    int html0 = 0, ph0 = 0;
    const int traffic0 = Traffic(*engine_, &html0, &ph0);
    const std::string id = "failure" + std::to_string(n++);
    auto mail = MakeMail(id, {"http://192.0.2.11/"});
    // Code 1 belongs to a failed service stage; the tests that stop the worker in the middle of a
    // check see code 2.
    EXPECT_EQ("failed " + MessageId(id) + " 1", Check(mail.get()));
    EXPECT_EQ(c.flags, mail->GetCheckFlags());
    EXPECT_FALSE(mail->HasRating());
    int status = -1;
    bool complete = false;
    EXPECT_EQ(storage::kCacheNoRow, InfoOf(id, &status, &complete));
    int html = 0, ph = 0;
    const int traffic = Traffic(*engine_, &html, &ph);
    EXPECT_EQ(html0, html);  // the mail is not counted
    if (c.bytesCounted) {
      EXPECT_LT(traffic0, traffic);
    } else {
      EXPECT_EQ(traffic0, traffic);
    }
    // No domain was looked at.
    EXPECT_TRUE(EntriesWith("progress " + MessageId(id)).empty());
    // The host has no WHOIS script, but a query for it would still be counted, so 0 shows that
    // none was sent.
    EXPECT_EQ(0, whois_->QueryCount("192.0.2.11"));
  }
}

TEST_F(CheckEngineTest, MailArrivingRatedSkipsTheServiceAndChecksItsDomains) {
  ASSERT_TRUE(StartEngine());
  ScriptWhois("192.0.2.12|answer|name=A|raw=a\n192.0.2.13|answer|name=B|raw=b\n");
  // Stores a verdict without marking the row complete. The check therefore takes the rating 2 from
  // the row and skips the service, but still has the domains to do.
  ASSERT_EQ(0, engine_->AddInfo(MessageId("rated").c_str(), base::RefStringA("stored", 6), "2"));
  auto mail = MakeMail("rated", {"http://192.0.2.12/", "http://192.0.2.13/"});
  EXPECT_EQ("checked " + MessageId("rated"), Check(mail.get()));
  EXPECT_EQ(2, mail->GetRating());
  EXPECT_TRUE(loopback::ReadLog(kService).empty());
  // With the service stage skipped, the two steps are the two domains; a mail that goes through
  // the service reports one step more.
  EXPECT_EQ((std::vector<std::string>{"progress <rated> 1", "progress <rated> 2"}),
            EntriesWith("progress <rated>"));
  int status = -1;
  bool complete = false;
  EXPECT_EQ(0, InfoOf("rated", &status, &complete));
  EXPECT_EQ(2, status);
  EXPECT_TRUE(complete);
  // The domains were counted as not phishing: the service stage did not run.
  int count = 0, countPh = 0;
  EXPECT_EQ(0, engine_->GetDomainCounts("192.0.2.12", &count, &countPh));
  EXPECT_EQ(1, count);
  EXPECT_EQ(0, countPh);
  // Now complete: the cached verdict stands, nothing is queued.
  auto again = MakeMail("rated", {"http://192.0.2.12/"});
  // No AddRef before this call: a mail that is not queued leaves its references with the caller.
  EXPECT_EQ(kAlreadyRated, engine_->QueueMailCheck(again.get()));
  EXPECT_EQ(2, again->GetRating());
}

// The clock source is a plain function without arguments, so the test hands it the time through
// this variable.
int32_t g_now = 0;
int32_t MovedClock() { return g_now; }

// Checks one host three times: the first mail fills the cache, the second is answered from it, and
// the third comes after the clock has moved far enough to make both rows stale.
TEST_F(CheckEngineTest, FreshAndStaleCachedDomainsAndHosts) {
  ASSERT_TRUE(StartEngine());
  ScriptService(Reply("OK:2\n"));
  ScriptWhois("8.8.8.8|answer|name=First owner|country=US|raw=first\n");
  int global0 = 0, local0 = 0, server0 = 0;
  // The base values are taken before the first mail, so the differences below cover the first and
  // the second check together.
  ASSERT_EQ(0, engine_->GetCacheUse(&global0, &local0, &server0));

  auto first = MakeMail("first", {"http://8.8.8.8/"});
  EXPECT_EQ("checked <first>", Check(first.get()));
  EXPECT_EQ(1, whois_->QueryCount("8.8.8.8"));
  base::RefStringW xml, country;
  ASSERT_EQ(0, engine_->GetDomainXml("8.8.8.8", &xml, &country));
  EXPECT_STREQ(L"US", country.GetString());  // GeoIP's country of the host
  EXPECT_NE(nullptr, std::wcsstr(xml.GetString(), L"First owner"));
  int popularity = -1;
  EXPECT_EQ(0, engine_->GetHostPopularity("8.8.8.8", &popularity));
  EXPECT_EQ(100, popularity);  // the search stand-in's own page

  // Fresh: answered from the cache, no WHOIS query, no search request.
  loopback::ClearLog(kSearch);
  auto second = MakeMail("second", {"http://8.8.8.8/x"});
  EXPECT_EQ("checked <second>", Check(second.get()));
  EXPECT_EQ(1, whois_->QueryCount("8.8.8.8"));
  EXPECT_TRUE(loopback::ReadLog(kSearch).empty());
  int global = 0, local = 0, server = 0;
  ASSERT_EQ(0, engine_->GetCacheUse(&global, &local, &server));
  // One rise over both checks: the first mail found nothing stored, the second found the domain
  // and the host.
  EXPECT_EQ(local0 + 1, local);
  EXPECT_EQ(server0 + 1, server);

  // Fifteen days on: both rows are stale and are refreshed in place.
  g_now = storage::CacheClockNow() + 15 * 24 * 3600;
  // The line above must come first: it reads the present time from the normal source, then adds 15
  // * 24 * 3600 = 1296000 seconds. With the sources switched earlier it would read g_now itself,
  // which is still 0.
  storage::SetCacheClockSource(&MovedClock);
  // Owner and popularity get new values, so that a refreshed row can be told from the old one.
  ScriptWhois("8.8.8.8|answer|name=Second owner|country=US|raw=second\n");
  ScriptSearch("{\"reply\": {\"body\": \"Results <b>1</b> - <b>10</b> of about <b>777</b> for\"}}");
  auto third = MakeMail("third", {"http://8.8.8.8/y"});
  EXPECT_EQ("checked <third>", Check(third.get()));
  EXPECT_EQ(0u, third->GetCheckFlags());
  // The count runs on when the script is replaced: 2 means one further query.
  EXPECT_EQ(2, whois_->QueryCount("8.8.8.8"));
  ASSERT_EQ(0, engine_->GetDomainXml("8.8.8.8", &xml, &country));
  EXPECT_NE(nullptr, std::wcsstr(xml.GetString(), L"Second owner"));
  EXPECT_STREQ(L"US", country.GetString());  // an update keeps the row's country
  EXPECT_EQ(0, engine_->GetHostPopularity("8.8.8.8", &popularity));
  EXPECT_EQ(777, popularity);
}

// A popularity request that fails must neither spoil the check nor leave a host row, so the next
// mail with that host asks again.
TEST_F(CheckEngineTest, FailedPopularityStoresNoHostAndIsAskedAgain) {
  ASSERT_TRUE(StartEngine());
  ScriptService(Reply("OK:0\n"));
  // The body holds a number that could be read, so a missing row shows that the status 500 decides
  // and not the text.
  ScriptSearch("{\"reply\": {\"status\": 500, \"body\": \"of about <b>5</b>\"}}");
  ScriptWhois("192.0.2.14|answer|name=Owner|raw=r\n");
  // Two Message-IDs, because a second mail with the same one would be answered by its stored
  // verdict and would not reach the host again.
  for (const char* id : {"pop1", "pop2"}) {
    SCOPED_TRACE(id);
    auto mail = MakeMail(id, {"http://192.0.2.14/"});
    EXPECT_EQ("checked " + MessageId(id), Check(mail.get()));
    EXPECT_EQ(0u, mail->GetCheckFlags());  // the domain check goes on
    int popularity = 0;
    EXPECT_EQ(storage::kCacheNoRow, engine_->GetHostPopularity("192.0.2.14", &popularity));
  }
  // One request for each mail, as the first left no popularity behind.
  EXPECT_EQ(2u, loopback::ReadLog(kSearch).size());
  // The domain itself was stored on the first check and answered from the cache the second.
  EXPECT_EQ(1, whois_->QueryCount("192.0.2.14"));
}

// Four ways for a WHOIS query to bring nothing usable. The mail still ends as checked and its row
// is complete; the flag on the mail and the missing domain row are the traces of the failure.
TEST_F(CheckEngineTest, WhoisFailuresFlagTheMailAndStoreNoDomain) {
  struct Case {
    const char* what;
    const char* line;
    const char* host;
  };
  const Case cases[] = {
      {"NULL answer", "192.0.2.15|null", "192.0.2.15"},
      {"a throw", "192.0.2.16|throw|message=server gone", "192.0.2.16"},
      {"unscripted (NULL)", "", "192.0.2.17"},
      {"no name and no raw answer", "192.0.2.18|answer|domain=", "192.0.2.18"},
  };
  ASSERT_TRUE(StartEngine());
  ScriptService(Reply("OK:0\n"));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The third case sends an empty line, so its host has no entry in the script at all.
    ScriptWhois(std::string(c.line) + "\n");
    const std::string id = "whois" + std::to_string(n++);
    auto mail = MakeMail(id, {std::string("http://") + c.host + "/"});
    EXPECT_EQ("checked " + MessageId(id), Check(mail.get()));
    // The verdict came from the service, so a failed domain lowers nothing but the flag's value:
    // the rating row below is stored as usual.
    EXPECT_EQ(engine::kCheckFlagUnusable, mail->GetCheckFlags());
    base::RefStringW xml, country;
    EXPECT_EQ(storage::kCacheNoRow, engine_->GetDomainXml(c.host, &xml, &country));
    int status = -1;
    bool complete = false;
    EXPECT_EQ(0, InfoOf(id, &status, &complete));
    EXPECT_TRUE(complete);
  }
  // One object is taken off for the session that the engine holds; the answers of the four queries
  // must all have been released.
  EXPECT_EQ(0, whois_->LiveObjects() - 1);  // only the engine's session is alive
}

// A quote in a host reaches SQL only quoted; a host outside ASCII reaches the engine, WHOIS and
// the cache in its ASCII form, so look-alike names do not share one narrowed row.
TEST_F(CheckEngineTest, QuotedAndNonAsciiHostsReachTheCacheSafelyAndInAsciiForm) {
  ASSERT_TRUE(StartEngine());
  ScriptService(Reply("OK:0\n"));
  ScriptWhois("o'hara.example|answer|name=Quote|raw=q\n"
              "xn--bcher-kva.example|answer|name=Umlaut|raw=u\n");
  // The literals are split after \xfc because the c that follows is a hex digit too and would be
  // read as part of the escape.
  auto mail = MakeMail("quoted", {"http://www.o'hara.example/", "http://www.b\xfc" "cher.example/"});
  ASSERT_EQ(2, mail->GetLinks()->GetDomainCount());
  EXPECT_EQ("checked <quoted>", Check(mail.get()));
  EXPECT_EQ(0u, mail->GetCheckFlags());
  base::RefStringW xml, country;
  EXPECT_EQ(0, engine_->GetDomainXml("o'hara.example", &xml, &country));
  EXPECT_NE(nullptr, std::wcsstr(xml.GetString(), L"Quote"));
  EXPECT_EQ(0, engine_->GetDomainXml("xn--bcher-kva.example", &xml, &country));
  EXPECT_NE(nullptr, std::wcsstr(xml.GetString(), L"Umlaut"));
  // The name with its raw byte has no row of its own; the row found above stands under the ASCII
  // form.
  EXPECT_EQ(storage::kCacheNoRow, engine_->GetDomainXml("b\xfc" "cher.example", &xml, &country));
}

// Walks one mail through queued, under check and checked, and reads its rating at each point; then
// covers the status, counter and show-count calls on the same database.
TEST_F(CheckEngineTest, QueueingRatingsAndCounts) {
  ASSERT_TRUE(StartEngine());
  ScriptService(Reply("OK:2\n"));
  // The block holds the domain query until ReleaseBlocked, so the states in between can be read
  // without a race.
  ScriptWhois("192.0.2.19|answer|name=Slow|raw=s|block\n");
  EXPECT_EQ(kQueueRefused, engine_->QueueMailCheck(nullptr));

  auto mail = MakeMail("dup", {"http://192.0.2.19/"});
  mail->AddRef();
  ASSERT_EQ(kQueued, engine_->QueueMailCheck(mail.get()));
  // While it is queued or under check, a mail with the same Message-ID is refused and rated 5.
  auto twin = MakeMail("dup", {"http://192.0.2.19/"});
  // Refused as a duplicate by its Message-ID, although it is another object. No reference was
  // added for it, as none is taken.
  EXPECT_EQ(kQueueRefused, engine_->QueueMailCheck(twin.get()));
  int32_t rating = -1;
  EXPECT_TRUE(engine_->GetMailRating(twin.get(), &rating));
  EXPECT_EQ(5, rating);
  EXPECT_EQ(5, twin->GetRating());
  // Under check: its row is there but not complete; the cached rating says "not checked".
  ASSERT_NE("", WaitForPrefix("progress <dup> 1"));
  EXPECT_TRUE(engine_->GetCachedRating("<dup>", &rating));
  EXPECT_EQ(6, rating);
  whois_->ReleaseBlocked();
  ASSERT_NE("", WaitForPrefix("checked <dup>"));
  // The twin was never checked itself; it gets the 2 from the row that the first mail completed.
  EXPECT_TRUE(engine_->GetMailRating(twin.get(), &rating));
  EXPECT_EQ(2, rating);

  // An incomplete row that is not queued: not checked.
  ASSERT_EQ(0, engine_->AddInfo("<idle>", base::RefStringA(), "1"));
  auto idle = MakeMail("idle", {});
  // Returns false here, where the twin of a mail under check got true with rating 5.
  EXPECT_FALSE(engine_->GetMailRating(idle.get(), &rating));
  EXPECT_EQ(6, rating);
  EXPECT_FALSE(engine_->GetCachedRating("<unknown>", &rating));
  EXPECT_FALSE(engine_->GetCachedRating(nullptr, &rating));
  bool complete = true;
  // The lookup reports the row as found and passes its state through complete, which starts as
  // true so that the change to false is seen.
  EXPECT_EQ(engine::kCacheAnswerFound, engine_->LookupCachedVerdict(idle.get(), &complete));
  EXPECT_FALSE(complete);
  EXPECT_EQ(engine::kCacheAnswerNoRow, engine_->LookupCachedVerdict("<unknown>", &complete));

  // Status changes and counts.
  EXPECT_TRUE(engine_->SetMailStatus("<dup>", 1));
  EXPECT_TRUE(engine_->GetCachedRating("<dup>", &rating));
  EXPECT_EQ(1, rating);
  EXPECT_FALSE(engine_->SetMailStatus(nullptr, 1));
  EXPECT_FALSE(engine_->SetMailStatus("<unknown>", 1));
  uint32_t ph = 4, pos = 3, no = 2, man = 1;
  // With -1 no rating is counted: the four values are stored as given, and the read below returns
  // them as 4, 3, 2, 1.
  EXPECT_EQ(engine::kCacheAnswerFound, engine_->CountRating(-1, &ph, &pos, &no, &man));
  uint32_t counts[4] = {};
  EXPECT_EQ(engine::kCacheAnswerFound,
            engine_->GetRatingCounts(&counts[0], &counts[1], &counts[2], &counts[3]));
  EXPECT_EQ((std::vector<uint32_t>{4, 3, 2, 1}), std::vector<uint32_t>(counts, counts + 4));
  // The four variables are raised by the calls and carried from one to the next. From 4, 3, 2, 1
  // they reach 5, 5, 3, 2: a rise of five in all for six ratings, so one of them raises no
  // counter.
  for (int32_t r : {0, 1, 2, 3, 4, 5}) ASSERT_EQ(0, engine_->CountRating(r, &ph, &pos, &no, &man));
  EXPECT_EQ((std::vector<uint32_t>{5, 5, 3, 2}), (std::vector<uint32_t>{ph, pos, no, man}));

  // A manual rating counts the domains as phishing unless it is 0.
  mail->SetRating(3);
  int count0 = 0, countPh0 = 0;
  ASSERT_EQ(0, engine_->GetDomainCounts("192.0.2.19", &count0, &countPh0));
  EXPECT_TRUE(engine_->CountMailDomains(mail.get()));
  int count = 0, countPh = 0;
  ASSERT_EQ(0, engine_->GetDomainCounts("192.0.2.19", &count, &countPh));
  EXPECT_EQ(countPh0 + 1, countPh);
  EXPECT_FALSE(engine_->CountMailDomains(nullptr));
  EXPECT_TRUE(engine_->SetShowCount("<dup>", 7));
  EXPECT_EQ(7, engine_->GetShowCount("<dup>"));
  EXPECT_EQ(-1, engine_->GetShowCount("<unknown>"));
}

// Init passes the proxy on to the WHOIS session, so the settings have to be filled in before the
// engine starts.
TEST_F(CheckEngineTest, TheSettingsProxyReachesTheWhoisSessionAtStart) {
  base::Settings& settings = base::GlobalSettings();
  settings.SetProxyHost(base::RefStringW(L"192.0.2.98", 10));
  settings.SetProxyPort(8080);
  settings.SetProxyUser(base::RefStringW(L"user", 4));
  const bool ready = StartEngine();
  // The settings are shared by the whole process. They are emptied before the first ASSERT, which
  // would otherwise leave the test with the proxy still set.
  settings.SetProxyHost(base::RefStringW());
  settings.SetProxyPort(0);
  settings.SetProxyUser(base::RefStringW());
  ASSERT_TRUE(ready);
  std::string host;
  int32_t port = 0;
  EXPECT_EQ(1, whois_->LastProxy(&host, &port));
  EXPECT_EQ("192.0.2.98", host);
  EXPECT_EQ(8080, port);
  // The session's connection was reset once, along with the new proxy.
  EXPECT_EQ(1, whois_->ResetConnectionCount());
}

// A failed Init leaves an engine that can still be called: its worker runs, but it takes no mail
// and answers from no database.
TEST_F(CheckEngineTest, DatabaseThatCannotBeOpenedRefusesEveryMail) {
  // The folder does not exist and the name has characters that Windows does not allow, so opening
  // must fail. Replacing db_name_ also makes TearDown use this name.
  db_name_ = "no\\such\\folder:<>|.db";
  EXPECT_FALSE(StartEngine());
  EXPECT_TRUE(engine_->IsWorkerRunning());
  auto mail = MakeMail("closed", {"http://192.0.2.20/"});
  EXPECT_EQ(kCannotQueue, engine_->QueueMailCheck(mail.get()));
  int32_t rating = -1;
  EXPECT_FALSE(engine_->GetMailRating(mail.get(), &rating));
  // The output is written although the call returns false: 6, the value for a mail that was not
  // checked.
  EXPECT_EQ(6, rating);
  uint32_t counts[4] = {};
  EXPECT_EQ(engine::kCacheAnswerFailed,
            engine_->GetRatingCounts(&counts[0], &counts[1], &counts[2], &counts[3]));
}

// The database is open here, unlike in the test above, so the stopped worker alone is the reason
// for kCannotQueue.
TEST_F(CheckEngineTest, NoMailIsQueuedWithoutARunningWorker) {
  ASSERT_TRUE(StartEngine());
  engine_->StopWorker();
  EXPECT_FALSE(engine_->IsWorkerRunning());
  EXPECT_NE("", WaitForPrefix("stop", 1));
  auto mail = MakeMail("orphan", {"http://192.0.2.21/"});
  EXPECT_EQ(kCannotQueue, engine_->QueueMailCheck(mail.get()));
  engine_->StopWorker();  // a second stop does nothing
}

// A stop while a domain query is running: the worker finishes that domain, reports the mail as
// failed and drops the mails still waiting without a report.
TEST_F(CheckEngineTest, StopDiscardsQueuedMailsAndCutsTheCurrentCheckShort) {
  ASSERT_TRUE(StartEngine());
  ScriptService(Reply("OK:0\n"));
  // The delay keeps the first domain busy long enough for the stop to arrive during it, yet lets
  // the query end by itself.
  ScriptWhois("192.0.2.22|answer|name=Slow|raw=s|delay=1500\n");
  auto first = MakeMail("cut", {"http://192.0.2.22/", "http://192.0.2.23/"});
  auto second = MakeMail("queued1", {"http://192.0.2.24/"});
  auto third = MakeMail("queued2", {"http://192.0.2.25/"});
  for (auto* m : {first.get(), second.get(), third.get()}) {
    m->AddRef();
    ASSERT_EQ(kQueued, engine_->QueueMailCheck(m));
  }
  // Step 1 is the service stage, so the mail now has its row and the domains are next.
  ASSERT_NE("", WaitForPrefix("progress <cut> 1"));
  const auto begin = std::chrono::steady_clock::now();
  engine_->StopWorker();
  // The limit lies below the 4900 milliseconds that the two tests of an end by force expect at
  // least, so the worker must have ended by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(4500));
  // Stopped after its first domain: reported failed, its row not marked complete.
  EXPECT_EQ((std::vector<std::string>{"failed <cut> 2"}), EntriesWith("failed"));
  EXPECT_TRUE(EntriesWith("checked").empty());
  EXPECT_TRUE(EntriesWith("progress <queued").empty());
  EXPECT_EQ(1u, EntriesWith("stop").size());
  int status = -1;
  bool complete = true;
  EXPECT_EQ(0, InfoOf("cut", &status, &complete));
  EXPECT_FALSE(complete);
  // The second link's host was never asked: the stop is noticed between two domains.
  EXPECT_EQ(0, whois_->QueryCount("192.0.2.23"));
  // The discarded mails' queue references are gone.
  EXPECT_EQ(1, job_queue_test::References(second.get()));
  EXPECT_EQ(1, job_queue_test::References(third.get()));
  EXPECT_FALSE(engine_->WasWorkerEndedByForce());
}

// A query that never returns cannot be waited for. The engine gives up after a time, ends the
// worker and must still release its mails and close the database.
TEST_F(CheckEngineTest, ShutDownDuringABlockedWhoisQueryEndsTheWorkerByForce) {
  ASSERT_TRUE(StartEngine());
  ScriptService(Reply("OK:0\n"));
  ScriptWhois("192.0.2.26|answer|name=Never|block\n");
  auto blocked = MakeMail("blocked", {"http://192.0.2.26/"});
  auto waiting = MakeMail("waiting", {"http://192.0.2.27/"});
  for (auto* m : {blocked.get(), waiting.get()}) {
    m->AddRef();
    ASSERT_EQ(kQueued, engine_->QueueMailCheck(m));
  }
  ASSERT_NE("", WaitForPrefix("progress <blocked> 1"));
  // The progress entry comes from the service stage, before the query starts. This waits up to 500
  // * 10 milliseconds for the query itself, so that the worker is surely inside it.
  for (int i = 0; i < 500 && whois_->QueryCount("192.0.2.26") == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(1, whois_->QueryCount("192.0.2.26"));
  // Taken while the query hangs, to show further down that ending the worker released nothing of
  // the session.
  const int32_t live = whois_->LiveObjects();
  const auto begin = std::chrono::steady_clock::now();
  engine_.reset();  // stops the worker, then closes the database
  const auto took = std::chrono::steady_clock::now() - begin;
  // The lower limit shows that the engine first gave the worker nearly five seconds to end by
  // itself; the upper one leaves room for a slow machine.
  EXPECT_GE(took, std::chrono::milliseconds(4900));
  EXPECT_LT(took, std::chrono::seconds(30));
  // Ended by force: no further report, the session left as it was.
  EXPECT_TRUE(EntriesWith("stop").empty());
  EXPECT_TRUE(EntriesWith("checked").empty());
  EXPECT_TRUE(EntriesWith("failed").empty());
  EXPECT_EQ(live, whois_->LiveObjects());
  // Both references go back, that of the mail under check as well as that of the mail still
  // waiting.
  EXPECT_EQ(1, job_queue_test::References(blocked.get()));
  EXPECT_EQ(1, job_queue_test::References(waiting.get()));
  // The database was closed normally: a new engine opens the same file and finds the row.
  ASSERT_TRUE(StartEngine());
  int status = -1;
  bool complete = true;
  EXPECT_EQ(0, InfoOf("blocked", &status, &complete));
  EXPECT_FALSE(complete);
}

// The same end by force, but with the worker waiting for the service's answer and not for WHOIS.
TEST_F(CheckEngineTest, ShutDownDuringASilentServiceEndsTheWorkerByForce) {
  ASSERT_TRUE(StartEngine());
  ScriptService("{\"reply\": {\"silence\": 25}}");
  auto mail = MakeMail("silent", {"http://192.0.2.28/"});
  mail->AddRef();
  ASSERT_EQ(kQueued, engine_->QueueMailCheck(mail.get()));
  for (int i = 0; i < 1000 && loopback::ReadLog(kService).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(1u, loopback::ReadLog(kService).size());
  const auto begin = std::chrono::steady_clock::now();
  engine_.reset();
  const auto took = std::chrono::steady_clock::now() - begin;
  EXPECT_GE(took, std::chrono::milliseconds(4900));
  EXPECT_LT(took, std::chrono::seconds(15));  // well before the request's own time-out
  EXPECT_TRUE(EntriesWith("failed").empty());
  EXPECT_TRUE(EntriesWith("stop").empty());
  EXPECT_EQ(1, job_queue_test::References(mail.get()));
  // The database closed normally and holds nothing of the mail.
  ASSERT_TRUE(StartEngine());
  int status = -1;
  bool complete = false;
  // No verdict ever arrived, so there is no row, whereas a mail held up in its domain stage leaves
  // an incomplete one.
  EXPECT_EQ(storage::kCacheNoRow, InfoOf("silent", &status, &complete));
}

// A mail with very many domains must report them one by one and in order, and a stop must not have
// to wait for the rest.
TEST_F(CheckEngineTest, TenThousandDomainsReportEachAndNoticeTheStopBetweenThem) {
  ASSERT_TRUE(StartEngine());
  constexpr int kDomains = 10000;
  std::vector<std::string> urls;
  // Turns i into three address parts, so that no two links share a host: 300 gives 0, 1 and 44,
  // and the last value, 9999, gives 0, 39 and 15.
  for (int i = 0; i < kDomains; ++i) {
    urls.push_back("http://10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) +
                   "." + std::to_string(i % 256) + "/");
  }
  auto mail = MakeMail("many", urls);
  ASSERT_EQ(kDomains, mail->GetLinks()->GetDomainCount());
  // The stored rating skips the service stage, so the progress numbers count domains alone.
  ASSERT_EQ(0, engine_->AddInfo("<many>", base::RefStringA(), "2"));
  mail->AddRef();
  ASSERT_EQ(kQueued, engine_->QueueMailCheck(mail.get()));
  // As a prefix this would match 200 as well, but either way at least 20 domains are done before
  // the stop.
  ASSERT_NE("", WaitForPrefix("progress <many> 20"));
  engine_->StopWorker();
  const std::vector<std::string> progress = EntriesWith("progress <many> ");
  ASSERT_FALSE(progress.empty());
  // The entries must run 1, 2, 3 without a gap or a repeat; index 0 holds step 1.
  for (size_t i = 0; i < progress.size(); ++i) {
    ASSERT_EQ("progress <many> " + std::to_string(i + 1), progress[i]);
  }
  // Fewer steps than domains shows that the worker stopped partway through the mail, which is then
  // reported once with code 2.
  EXPECT_LT(progress.size(), static_cast<size_t>(kDomains));
  EXPECT_EQ((std::vector<std::string>{"failed <many> 2"}), EntriesWith("failed"));
}

}  // namespace
}  // namespace check_engine_test

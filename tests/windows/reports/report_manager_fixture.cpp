#include "tests/windows/reports/report_manager_fixture.h"

#include <sstream>

#include "engine/domain_info/advanced_info_writer.h"
#include "foundation/base/ansi_text.h"
#include "foundation/messages/error_report.h"
#include "storage/cache_database/cache_clock.h"
#include "tests/engine/domain_info/fake_whois.h"
#include "tests/support/ui_testing/screenshot.h"

namespace windows {
namespace report_test {

namespace {

// 2026-01-15 12:00 UTC: domain ages count from here.
int32_t FixedClock() { return 1768478400; }

// Lives as long as the program, because SetWhoisEntry is handed its address; SetUp fills in the
// entry before passing it.
ReportManager::WhoisEntry g_standInEntry{nullptr};

ReportManager* g_manager = nullptr;
void CloseReportWindows(bool includingSummary) {
  if (g_manager != nullptr) (void)g_manager->CloseWindows(includingSummary);
}

}  // namespace

bool RecordingCommands::ShowWhois(const char* domain) {
  // Recorded before any check, so a refused request still shows in calls; a null domain appears as
  // "ShowWhois null".
  Add(std::string("ShowWhois ") + (domain ? domain : "null"));
  if (manager == nullptr || domain == nullptr) return false;
  const base::RefStringW wide = base::WidenAnsiText(domain, -1);
  return manager->ShowWhois(wide.GetString());
}

void ReportManagerTest::SetUp() {
  library_ = std::make_unique<quorvane_stand_in::ReportLibraryStandIn>(
      quorvane_stand_in::ReportLibraryStandIn::Load(
          quorvane_stand_in::ReportLibraryStandIn::PathBesideProgram()));
  ASSERT_TRUE(library_->IsLoaded());
  control().ClearLog();
  control().ClearBreaches();
  control().ClearFaults();
  control().SetModalScript({});
  whois_ = std::make_unique<whois_stand_in::WhoisStandIn>(whois_stand_in::WhoisStandIn::Load(
      whois_stand_in::WhoisStandIn::PathBesideProgram("whois_library")));
  ASSERT_TRUE(whois_->IsLoaded());
  g_standInEntry.entry = whois_->CreateSessionEntry();
  ReportManager::SetWhoisEntry(&g_standInEntry);
  SetCountryNames(nullptr);

  storage::SetCacheClockSource(&FixedClock);
  ASSERT_EQ(storage::kCacheDone, database_.Open("test_report_manager.db"));
  // The database file has a fixed name and may hold rows of an earlier test. The results are
  // ignored because a table need not exist yet.
  for (const char* table : {"Domain", "Host", "Stats", "StatsCache", "StatsTraffic"}) {
    (void)database_.DropTable(table);
  }
  ASSERT_EQ(storage::kCacheDone, database_.CreateTables());

  UseLanguage(kEnglish);
  manager_ = std::make_unique<ReportManager>();
  commands_.manager = manager_.get();
  g_manager = manager_.get();
  base::SetCloseReportWindowsFunction(&CloseReportWindows);
  manager_->SetCommands(&commands_);
  manager_->Init(&database_, &resources_, &shown_mail_lock_);
}

void ReportManagerTest::TearDown() {
  base::SetCloseReportWindowsFunction(nullptr);
  // TearDown also runs when an ASSERT stopped SetUp half way, so the manager and the library may
  // be missing here.
  if (manager_ != nullptr) {
    (void)manager_->CloseWindows(true);
    manager_->Unload();
  }
  if (library_ != nullptr && library_->IsLoaded()) {
    // Checked only after CloseWindows and Unload, since until then the manager may still rightly
    // hold objects.
    EXPECT_THAT(control().LiveObjects(), ::testing::IsEmpty());
    if (expect_no_breaches_) {
      EXPECT_THAT(control().Breaches(), ::testing::IsEmpty());
    }
    control().ClearFaults();
    control().SetModalScript({});
  }
  g_manager = nullptr;
  manager_.reset();
  ReportManager::SetWhoisEntry(nullptr);
  storage::SetCacheClockSource(nullptr);
}

void ReportManagerTest::UseLanguage(LANGID language) {
  // Assigned in place: the manager and the string loader keep the address of resources_, which
  // stays the same when the language changes.
  resources_ = base::ResourceModule(GetModuleHandleW(nullptr), language);
  base::SetStringModule(&resources_);
}

std::vector<std::string> ReportManagerTest::Calls(const std::string& object,
                                                  const std::string& operation) {
  std::vector<std::string> found;
  std::istringstream lines(control().Log());
  std::string line;
  const std::string key = " " + object + " " + operation;
  while (std::getline(lines, line)) {
    const size_t at = line.find(key);
    if (at == std::string::npos) continue;
    const size_t end = at + key.size();
    // The operation must end where the key ends, so asking for "SetRating" does not also return
    // "SetRatingText" lines. A line that ends right there, such as "EndUpdate" without arguments,
    // counts.
    if (end < line.size() && line[end] != ' ') continue;
    // Drops what precedes the object: "12 StatusReport#2 Enable 0" becomes "StatusReport#2 Enable
    // 0".
    found.push_back(line.substr(at + 1));
  }
  return found;
}

MailRef ReportManagerTest::HtmlMail(const std::vector<std::pair<std::string, std::string>>& links,
                                    mail::MailRating rating, const char* sender,
                                    const char* subject) {
  std::string body = "<html><body>";
  for (const auto& link : links) body += "<a href=\"" + link.first + "\">" + link.second + "</a> ";
  body += "</body></html>";
  const std::string headers =
      "From: Ann <ann@a.example>\r\nSubject: test\r\nMessage-ID: <m1@a.example>\r\n"
      "Content-Type: text/html; charset=us-ascii\r\n";
  MailRef mail(new mail::ThunderbirdMail());
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(mail->Fill(headers.c_str(), body.c_str(), sender, subject, 7));
  mail->SetRating(rating);
  return mail;
}

void ReportManagerTest::StoreDomain(const std::string& domain, const std::string& owner,
                                    const std::string& address, const std::string& raw,
                                    const std::string& geoIp, int creationTime,
                                    const std::string& host, int popularity) {
  engine::testing_whois::FakeWhois whois;
  whois.address.fullText = address.c_str();
  whois.owner.name = owner.c_str();
  whois.owner.countryCode = "DE";
  whois.result.domainName = domain.c_str();
  whois.result.rawText = raw.c_str();
  char* document = nullptr;
  ASSERT_EQ(engine::kAdvancedInfoBuilt,
            engine::BuildAdvancedInfoXml(&whois.result, &document, domain.c_str()));
  // Takes the document before the next ASSERT can return early, so it is freed on every path.
  const std::unique_ptr<char[]> owned(document);
  ASSERT_EQ(storage::kCacheDone, database_.AddDomain(domain.c_str(), document, geoIp.c_str(),
                                                     popularity, creationTime, true, false));
  if (!host.empty()) {
    ASSERT_EQ(storage::kCacheDone, database_.AddHost(host.c_str(), popularity));
  }
}

void ReportManagerTest::Screenshot(const std::string& object, const std::string& name) {
  const std::wstring folder = ui::testing::ScreenshotFolder();
  // Widens char by char, so name has to be plain ASCII.
  const std::wstring path = folder + L"\\" + std::wstring(name.begin(), name.end()) + L".png";
  EXPECT_TRUE(control().SavePng(object, path)) << name;
  for (const std::string& cut : control().CutTexts(object)) ADD_FAILURE() << name << ": cut " << cut;
}

}  // namespace report_test
}  // namespace windows

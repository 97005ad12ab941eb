// baitward-report-rows-benchmark [--runs N]: times the report manager on one mail of 50,000
// links over 5,000 domains and one of 100,000 links over 10,000 domains, every domain recorded
// in the cache database: the status report's first display (each domain looked up, every row
// added), a second display (the records kept, rows only) and the e-mail details (built and
// released unseen, every row added). Prints the median of N runs (default 5) of each and the
// ratio between the two sizes, which stays near 2 while the work grows linearly. The rows go
// to the stand-in report library "Quorvane.dll" beside the program; the database is
// "BaitwardBenchmark.db" in the user's application-data folder, emptied first.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/domain_info/advanced_info_writer.h"
#include "foundation/base/locks.h"
#include "foundation/base/resource_module.h"
#include "mail/mail_item/mail_item.h"
#include "storage/cache_database/cache_database.h"
#include "windows/reports/report_manager.h"

namespace {

constexpr char kDatabase[] = "BaitwardBenchmark.db";
constexpr int kLinksPerDomain = 10;

// A WHOIS answer as the writer takes it.
class Address final : public engine::WhoisAddress {
 public:
  const char* BAITWARD_WHOIS_CALL GetPart1() const override { return nullptr; }
  const char* BAITWARD_WHOIS_CALL GetPart2() const override { return nullptr; }
  const char* BAITWARD_WHOIS_CALL GetPart3() const override { return nullptr; }
  const char* BAITWARD_WHOIS_CALL GetFullText() const override { return "Main St 1, Berlin"; }
};
class Contact final : public engine::WhoisContact {
 public:
  const char* BAITWARD_WHOIS_CALL GetName() const override { return "Ann Owner"; }
  const char* BAITWARD_WHOIS_CALL GetOrganisation() const override { return nullptr; }
  const engine::WhoisAddress* BAITWARD_WHOIS_CALL GetAddress() const override { return &address; }
  const char* BAITWARD_WHOIS_CALL GetCountryCode() const override { return "DE"; }
  Address address;
};
class Result final : public engine::WhoisResult {
 public:
  void BAITWARD_WHOIS_CALL Release() override {}
  const char* BAITWARD_WHOIS_CALL GetDomainName() const override { return name.c_str(); }
  const engine::WhoisContact* BAITWARD_WHOIS_CALL GetOwner() const override { return &owner; }
  const char* BAITWARD_WHOIS_CALL GetRawText() const override { return "Domain: x\nOwner: Ann\n"; }
  std::string name;
  Contact owner;
};

std::string DomainName(int i) { return "d" + std::to_string(i) + ".example"; }

bool StoreDomains(storage::CacheDatabase* db, int domains) {
  (void)db->DropTable("Domain");
  (void)db->DropTable("Host");
  if (db->CreateTables() != storage::kCacheDone) return false;
  db->execDML("BEGIN");
  Result result;
  for (int i = 0; i < domains; ++i) {
    result.name = DomainName(i);
    char* document = nullptr;
    if (engine::BuildAdvancedInfoXml(&result, &document, result.name.c_str()) !=
        engine::kAdvancedInfoBuilt) {
      return false;
    }
    const bool stored = db->AddDomain(result.name.c_str(), document, "DE", 100, 1420070400, true,
                                      false) == storage::kCacheDone &&
                        db->AddHost(("www." + result.name).c_str(), 1000 + i) == storage::kCacheDone;
    delete[] document;
    if (!stored) return false;
  }
  db->execDML("COMMIT");
  return true;
}

mail::MailItem* MakeMail(int domains) {
  auto* mail = new mail::MailItem();
  mail::LinkCollection* links = mail->GetLinks();
  // Links of all domains interleaved, as a long mail lists them.
  for (int k = 0; k < kLinksPerDomain; ++k) {
    for (int i = 0; i < domains; ++i) {
      const std::wstring target = L"http://www.d" + std::to_wstring(i) + L".example/p" +
                                  std::to_wstring(k) + (k % 3 == 0 ? L"#part" : L"");
      const std::wstring text = L"link " + std::to_wstring(k);
      (void)links->AddLink(target.c_str(), text.c_str(), mail::kLinkAnchor | mail::kLinkOwnText);
    }
  }
  (void)links->MarkLinks();
  mail->SetRating(mail::kRatingPossiblyPhishing);
  return mail;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figures {
  double first = 0;
  double again = 0;
  double details = 0;
};

Figures Measure(storage::CacheDatabase* db, base::ResourceModule* resources, int domains, int runs) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::vector<double> first, again, details;
  base::CriticalSection lock;
  for (int run = 0; run < runs; ++run) {
    windows::ReportManager manager;
    manager.Init(db, resources, &lock);
    mail::MailItem* mail = MakeMail(domains);
    Clock::time_point start = Clock::now();
    if (!manager.ShowStatusReport(mail)) std::fprintf(stderr, "status report not shown\n");
    first.push_back(ms(start));
    start = Clock::now();
    (void)manager.ShowStatusReport(mail);
    again.push_back(ms(start));
    (void)manager.CloseWindows(true);
    start = Clock::now();
    if (!manager.ShowEmailDetails(mail)) std::fprintf(stderr, "details not built\n");
    details.push_back(ms(start));
    manager.Unload();
    mail->Release();
  }
  return Figures{Median(first), Median(again), Median(details)};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));
  }
  base::ResourceModule resources(GetModuleHandleW(nullptr), 1033);
  base::SetStringModule(&resources);
  storage::CacheDatabase db;
  if (db.Open(kDatabase) != storage::kCacheDone) {
    std::fprintf(stderr, "cannot open %s\n", kDatabase);
    return 1;
  }
  Figures figures[2];
  const int sizes[2] = {5000, 10000};
  for (int s = 0; s < 2; ++s) {
    if (!StoreDomains(&db, sizes[s])) {
      std::fprintf(stderr, "cannot store the domains\n");
      return 1;
    }
    figures[s] = Measure(&db, &resources, sizes[s], runs);
    std::printf("%d links over %d domains (median of %d runs):\n", sizes[s] * kLinksPerDomain,
                sizes[s], runs);
    std::printf("  status report, first display: %.1f ms\n", figures[s].first);
    std::printf("  status report, again:         %.1f ms\n", figures[s].again);
    std::printf("  e-mail details:               %.1f ms\n", figures[s].details);
  }
  std::printf("ratio 100,000 / 50,000 links: first %.2f, again %.2f, details %.2f\n",
              figures[1].first / figures[0].first, figures[1].again / figures[0].again,
              figures[1].details / figures[0].details);
  return 0;
}

// baitward-check-benchmark [--runs N] [--min-ms M] FILE...: times the check engine's worker on
// mails that need neither the web service nor WHOIS nor the search engine: each mail has an
// incomplete Info row (so the service stage is skipped) and every domain and host of it is
// fresh in the cache. The mails go through CheckEngine::QueueMailCheck and the worker thread,
// as the plug-in core queues them. Reports mails per second, milliseconds per mail and
// microseconds per domain as the median of N runs (default 7); each run repeats the set until
// at least M milliseconds (default 300) of checking have passed. Two sets: the given files,
// then one generated mail with 100 domains. The database is "BaitwardBenchmark.db" in the
// user's application-data folder, emptied first.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/check_engine/check_engine.h"
#include "foundation/base/ansi_text.h"
#include "foundation/base/locks.h"
#include "foundation/base/resource_module.h"
#include "foundation/base/scoped_handle.h"
#include "tools/analyze/mail_analysis.h"
#include "tools/analyze/mail_file.h"

namespace {

constexpr char kDatabase[] = "BaitwardBenchmark.db";
constexpr int kGeneratedDomains = 100;

// Counts the outcomes of the worker and wakes the timer when the expected number arrived.
class CountingListener final : public engine::CheckListener {
 public:
  CountingListener() : done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  void Expect(int count) {
    base::ScopedLock lock(&lock_);
    expected_ = count;
    seen_ = 0;
    failed_ = 0;
  }
  bool WaitAll() { return WaitForSingleObject(done_.Get(), 120000) == WAIT_OBJECT_0; }
  int Failed() {
    base::ScopedLock lock(&lock_);
    return failed_;
  }
  void OnMailChecked(mail::MailItem*) override { Count(false); }
  void OnMailCheckFailed(mail::MailItem*, int32_t) override { Count(true); }
  void OnMailProgress(mail::MailItem*, int32_t) override {}
  void OnRunFinished() override {}
  void OnThreadStart() override {}
  void OnThreadStop() override {}

 private:
  void Count(bool failed) {
    base::ScopedLock lock(&lock_);
    if (failed) ++failed_;
    if (++seen_ == expected_) SetEvent(done_.Get());
  }
  base::CriticalSection lock_;
  int expected_ = 0;
  int seen_ = 0;
  int failed_ = 0;
  base::ScopedKernelHandle done_;
};

using MailPtr = base::CountedPtr<mail::ThunderbirdMail>;

// Every domain and host of the mail fresh in the cache.
void CacheDomains(engine::CheckEngine& engine, mail::ThunderbirdMail* item, int* domains) {
  mail::LinkCollection* links = item->GetLinks();
  for (mail::LinkDomain* d = links->FirstDomain(); d; d = links->NextDomain()) {
    if (!*d->GetDomain()) continue;
    const base::RefStringA domain = base::NarrowAnsiText(d->GetDomain(), -1);
    const base::RefStringA host = base::NarrowAnsiText(d->GetHost(), -1);
    (void)engine.AddHost(host.GetString(), 1000);
    (void)engine.AddDomain(domain.GetString(), "<advancedinfo/>", "US", 1000, -1, true, false);
    ++*domains;
  }
}

// An incomplete Info row, so the mail arrives rated and skips the service.
void ResetRow(engine::CheckEngine& engine, mail::ThunderbirdMail* item) {
  (void)engine.DeleteInfo(item->GetMessageId());
  (void)engine.AddInfo(item->GetMessageId(), base::RefStringA(), "3");
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One run: seconds of checking and the number of mails checked.
double TimeOneRun(engine::CheckEngine& engine, CountingListener& listener,
                  const std::vector<MailPtr>& mails, double minSeconds, int* checked) {
  using Clock = std::chrono::steady_clock;
  double elapsed = 0;
  *checked = 0;
  do {
    for (const MailPtr& m : mails) ResetRow(engine, m.get());
    listener.Expect(static_cast<int>(mails.size()));
    const auto start = Clock::now();
    for (const MailPtr& m : mails) {
      m->AddRef();
      if (engine.QueueMailCheck(m.get()) != engine::kQueued) {
        m->Release();
        std::fputs("baitward-check-benchmark: a mail was not queued\n", stderr);
        std::exit(1);
      }
    }
    if (!listener.WaitAll() || listener.Failed() != 0) {
      std::fputs("baitward-check-benchmark: the worker did not check every mail\n", stderr);
      std::exit(1);
    }
    elapsed += std::chrono::duration<double>(Clock::now() - start).count();
    *checked += static_cast<int>(mails.size());
  } while (elapsed < minSeconds);
  return elapsed;
}

void Measure(const char* name, engine::CheckEngine& engine, CountingListener& listener,
             const std::vector<MailPtr>& mails, int domains, int runs, int minMs) {
  int checked = 0;
  TimeOneRun(engine, listener, mails, 0.05, &checked);  // warm-up
  std::vector<double> mailRates, msPerMail, usPerDomain;
  for (int run = 0; run < runs; ++run) {
    const double seconds = TimeOneRun(engine, listener, mails, minMs / 1000.0, &checked);
    const double passes = static_cast<double>(checked) / static_cast<double>(mails.size());
    mailRates.push_back(checked / seconds);
    msPerMail.push_back(seconds * 1000.0 / checked);
    usPerDomain.push_back(domains ? seconds * 1e6 / (passes * domains) : 0.0);
  }
  std::printf("%s: %u mails, %d domains; %d runs of at least %d ms\n", name,
              static_cast<unsigned>(mails.size()), domains, runs, minMs);
  std::printf("  median: %.1f mails/s, %.3f ms per mail, %.1f us per domain\n", Median(mailRates),
              Median(msPerMail), Median(usPerDomain));
  std::printf("  range: %.1f to %.1f mails/s\n",
              *std::min_element(mailRates.begin(), mailRates.end()),
              *std::max_element(mailRates.begin(), mailRates.end()));
}

MailPtr GeneratedMail() {
  std::string text =
      "From: bench@192.0.2.1\r\nSubject: generated\r\nMessage-ID: <generated.100@bench>\r\n"
      "Content-Type: text/html\r\n\r\n<html><body>";
  char link[96];
  for (int i = 0; i < kGeneratedDomains; ++i) {
    std::snprintf(link, sizeof link, "<a href=\"http://www.bench%03d.example/p\">%d</a>\r\n", i, i);
    text += link;
  }
  text += "</body></html>\r\n";
  return tools::FillMailFromText(text).mail;
}

int Usage() {
  std::fputs("usage: baitward-check-benchmark [--runs N] [--min-ms M] FILE...\n", stderr);
  return 2;
}

int Run(int argc, wchar_t** argv) {
  int runs = 7;
  int minMs = 300;
  // The engine first: it fills the second-level-domain set that filling a mail reads.
  CountingListener listener;
  base::ResourceModule strings(nullptr, 1033);
  engine::CheckEngine engine;
  const bool ready = engine.Init(kDatabase, &strings, &listener);
  std::vector<MailPtr> mails;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if ((arg == L"--runs" || arg == L"--min-ms") && i + 1 < argc) {
      const int value = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
      if (value < 1) return Usage();
      (arg == L"--runs" ? runs : minMs) = value;
      continue;
    }
    std::string text;
    if (!tools::ReadMailFile(arg.c_str(), &text)) {
      std::fprintf(stderr, "baitward-check-benchmark: cannot read \"%ls\"\n", arg.c_str());
      return 1;
    }
    tools::FilledMail filled = tools::FillMailFromText(text);
    if (!filled.mail) {
      std::fprintf(stderr, "baitward-check-benchmark: \"%ls\" is not a mail\n", arg.c_str());
      return 1;
    }
    mails.push_back(filled.mail);
  }
  if (mails.empty()) return Usage();
  if (!ready) {
    std::fputs("baitward-check-benchmark: the cache database cannot be opened\n", stderr);
    return 1;
  }
  for (const char* table : {"Info", "Domain", "Host"}) (void)engine.DropTable(table);
  (void)engine.CreateTables();
  int domains = 0;
  for (const MailPtr& m : mails) CacheDomains(engine, m.get(), &domains);
  Measure("files", engine, listener, mails, domains, runs, minMs);

  const std::vector<MailPtr> generated{GeneratedMail()};
  int generatedDomains = 0;
  CacheDomains(engine, generated[0].get(), &generatedDomains);
  Measure("generated", engine, listener, generated, generatedDomains, runs, minMs);
  engine.StopWorker();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return Run(argc, argv); }

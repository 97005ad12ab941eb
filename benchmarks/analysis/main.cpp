// baitward-analysis-benchmark [--runs N] [--min-ms M] FILE...: analyses the given mail files
// over and over, exactly as baitward-analyze does (split, fill, links, marks, JSON line) but
// without printing, and reports mails per second and megabytes (10^6 bytes) per second as the
// median of N runs (default 7). Each run repeats the whole set of files until at least M
// milliseconds (default 300) have passed, so that short mails are timed reliably.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "tools/analyze/mail_analysis.h"
#include "tools/analyze/mail_file.h"

using tools::AnalyseMailText;
using tools::ReadMailFile;

namespace {

struct Mail {
  std::wstring file;
  std::string text;
};

struct RunResult {
  double mailsPerSecond;
  double megabytesPerSecond;
};

RunResult TimeOneRun(const std::vector<Mail>& mails, double minSeconds, size_t* sink) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  double elapsed = 0;
  size_t mailCount = 0;
  double bytes = 0;
  std::string line;
  do {
    for (const Mail& mail : mails) {
      line.clear();
      AnalyseMailText(mail.file, mail.text, &line);
      *sink += line.size();
      ++mailCount;
      bytes += static_cast<double>(mail.text.size());
    }
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < minSeconds);
  return {mailCount / elapsed, bytes / elapsed / 1e6};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
  std::fputs("usage: baitward-analysis-benchmark [--runs N] [--min-ms M] FILE...\n", stderr);
  return 2;
}

int Run(int argc, wchar_t** argv) {
  int runs = 7;
  int minMilliseconds = 300;
  std::vector<Mail> mails;
  size_t totalBytes = 0;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if ((arg == L"--runs" || arg == L"--min-ms") && i + 1 < argc) {
      const int value = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
      if (value < 1) return Usage();
      (arg == L"--runs" ? runs : minMilliseconds) = value;
      continue;
    }
    Mail mail{arg, std::string()};
    if (!ReadMailFile(arg.c_str(), &mail.text)) {
      std::fprintf(stderr, "baitward-analysis-benchmark: cannot read \"%ls\"\n", arg.c_str());
      return 1;
    }
    totalBytes += mail.text.size();
    mails.push_back(std::move(mail));
  }
  if (mails.empty()) return Usage();

  size_t sink = 0;
  TimeOneRun(mails, 0.05, &sink);  // warm-up: caches, allocator
  std::vector<double> mailRates;
  std::vector<double> byteRates;
  for (int run = 0; run < runs; ++run) {
    const RunResult result = TimeOneRun(mails, minMilliseconds / 1000.0, &sink);
    mailRates.push_back(result.mailsPerSecond);
    byteRates.push_back(result.megabytesPerSecond);
  }
  std::printf("mails: %u (%u bytes)\n", static_cast<unsigned>(mails.size()),
              static_cast<unsigned>(totalBytes));
  std::printf("runs: %d of at least %d ms\n", runs, minMilliseconds);
  std::printf("median: %.0f mails/s, %.2f MB/s\n", Median(mailRates), Median(byteRates));
  std::printf("range: %.0f to %.0f mails/s\n", *std::min_element(mailRates.begin(), mailRates.end()),
              *std::max_element(mailRates.begin(), mailRates.end()));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return Run(argc, argv); }

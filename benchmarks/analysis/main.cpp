// baitward-analysis-benchmark [--runs N] [--min-ms M] FILE...: analyses the given mail files
// over and over, exactly as baitward-analyze does (split, fill, links, marks, JSON line) but
// without printing, and reports mails per second and megabytes (10^6 bytes) per second as the
// median of N runs (default 7). Each run repeats the whole set of files until at least M
// milliseconds (default 300) have passed, so that short mails are timed reliably.
//
// Before the timed runs every file is analysed once more with the heap counted (the program
// replaces operator new): heap allocations per mail and per link, bytes allocated per byte of
// mail, and body-sized buffers per mail (allocations of at least half the mail's size).
//
// baitward-analysis-benchmark --generate DIR writes the benchmark's own inputs into DIR, the
// same bytes every time (see generate_inputs.h).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "benchmarks/analysis/generate_inputs.h"
#include "mail/links/domain_table.h"
#include "tools/analyze/mail_analysis.h"
#include "tools/analyze/mail_file.h"

using tools::AnalyseMailText;
using tools::ReadMailFile;

// The heap count. Relaxed atomics: the analysis runs on one thread, the count only has to be
// right for it.
namespace {

std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};
std::atomic<size_t> g_bytes{0};
std::atomic<size_t> g_body_sized{0};
size_t g_body_size_threshold = ~static_cast<size_t>(0);

void* CountedAllocate(size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    if (size >= g_body_size_threshold) g_body_sized.fetch_add(1, std::memory_order_relaxed);
  }
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(size_t size) { return CountedAllocate(size); }
void* operator new[](size_t size) { return CountedAllocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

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

// The "link_count" of a JSON line; 0 when it has none.
size_t LinkCountOf(const std::string& line) {
  static const char kKey[] = "\"link_count\":";
  const size_t at = line.find(kKey);
  if (at == std::string::npos) return 0;
  return static_cast<size_t>(std::strtoul(line.c_str() + at + sizeof kKey - 1, nullptr, 10));
}

struct HeapCount {
  size_t mails = 0;
  size_t links = 0;
  size_t mailBytes = 0;
  size_t allocations = 0;
  size_t bytes = 0;
  size_t bodySized = 0;
  size_t mostBodySized = 0;  // in one mail
};

HeapCount CountHeap(const std::vector<Mail>& mails) {
  HeapCount count;
  std::string line;
  line.reserve(1 << 20);  // the line's growth is not the analysis's
  for (const Mail& mail : mails) {
    line.clear();
    g_body_size_threshold = std::max<size_t>(mail.text.size() / 2, 1);
    g_allocations = 0;
    g_bytes = 0;
    g_body_sized = 0;
    g_counting = true;
    AnalyseMailText(mail.file, mail.text, &line);
    g_counting = false;
    count.mails += 1;
    count.links += LinkCountOf(line);
    count.mailBytes += mail.text.size();
    count.allocations += g_allocations;
    count.bytes += g_bytes;
    count.bodySized += g_body_sized;
    count.mostBodySized = std::max<size_t>(count.mostBodySized, g_body_sized);
  }
  return count;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
  std::fputs(
      "usage: baitward-analysis-benchmark [--runs N] [--min-ms M] FILE...\n"
      "       baitward-analysis-benchmark --generate DIR\n",
      stderr);
  return 2;
}

int Run(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"--generate") {
    const int written = benchmarks::GenerateInputs(argv[2]);
    if (written < 0) {
      std::fprintf(stderr, "baitward-analysis-benchmark: cannot write into \"%ls\"\n", argv[2]);
      return 1;
    }
    std::printf("generated: %d files\n", written);
    return 0;
  }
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
  // As baitward-analyze does: registrable domains under second-level suffixes need the table.
  mail::FillSecondLevelDomainSet();

  size_t sink = 0;
  TimeOneRun(mails, 0.05, &sink);  // warm-up: caches, allocator
  const HeapCount heap = CountHeap(mails);
  std::vector<double> mailRates;
  std::vector<double> byteRates;
  for (int run = 0; run < runs; ++run) {
    const RunResult result = TimeOneRun(mails, minMilliseconds / 1000.0, &sink);
    mailRates.push_back(result.mailsPerSecond);
    byteRates.push_back(result.megabytesPerSecond);
  }
  std::printf("mails: %u (%u bytes, %u links)\n", static_cast<unsigned>(mails.size()),
              static_cast<unsigned>(totalBytes), static_cast<unsigned>(heap.links));
  std::printf("runs: %d of at least %d ms\n", runs, minMilliseconds);
  std::printf("median: %.0f mails/s, %.2f MB/s\n", Median(mailRates), Median(byteRates));
  std::printf("range: %.0f to %.0f mails/s\n", *std::min_element(mailRates.begin(), mailRates.end()),
              *std::max_element(mailRates.begin(), mailRates.end()));
  std::printf("heap: %.1f allocations per mail, %.2f per link, %.2f bytes per mail byte\n",
              static_cast<double>(heap.allocations) / heap.mails,
              heap.links ? static_cast<double>(heap.allocations) / heap.links : 0.0,
              static_cast<double>(heap.bytes) / std::max<size_t>(heap.mailBytes, 1));
  std::printf("body-sized buffers: %.2f per mail, at most %u\n",
              static_cast<double>(heap.bodySized) / heap.mails,
              static_cast<unsigned>(heap.mostBodySized));
  mail::ClearSecondLevelDomainSet();
  return sink == 0 ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return Run(argc, argv); }

// How long the mail client's user-interface thread spends in OnMailSelected for a mail whose
// rating is cached, and in queueing a check of a new mail, as medians over many calls, against
// the 1 ms budget of a call on that thread. Topics go to a recording observer service through
// the stand-in "xpcom.dll".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/messages/message_box.h"
#include "host/thunderbird/baitward_thunderbird_extension.h"
#include "tests/support/xpcom_stub/recording_services.h"

namespace {

constexpr double kBudgetMs = 1.0;
constexpr int kCalls = 200;

// Adds the angle brackets, so cached@benchmark becomes <cached@benchmark>, the form under which
// main stores the rating.
std::string Headers(const std::string& id) {
  return "Message-ID: <" + id + ">\r\nFrom: sender@example.org\r\nSubject: Offer\r\n"
         "Content-Type: text/html";
}

std::string Body() {
  std::string body = "<html><body>";
  for (int i = 0; i < 20; ++i)
    body += "<a href=\"http://192.0.2." + std::to_string(i + 1) + "/login\">Your account</a> ";
  return body + "</body></html>";
}

// Sorts its own copy and needs at least one sample. With 200 samples it returns index 100, the
// upper of the two middle values, not their mean.
double MedianMs(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Reserving first keeps vector growth out of the loop, and the sample is stored after the clock is
// read, so the time covers the call alone.
template <typename Call>
std::vector<double> Time(int count, Call call) {
  std::vector<double> samples;
  samples.reserve(count);
  for (int i = 0; i < count; ++i) {
    const auto start = std::chrono::steady_clock::now();
    call(i);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    samples.push_back(took.count());
  }
  return samples;
}

// Stands in for the message box and answers at once, so that no call waits for a user.
int Answer(HWND, const wchar_t*, const wchar_t*, UINT) { return IDOK; }

}  // namespace

int main() {
  using host::BaitwardThunderbirdExtension;
  host::testing::RecordingObserverService observers;
  host::testing::RecordingServiceManager services(&observers);
  host::testing::ScopedStubServiceManager installed(&services);
  base::SetMessageBoxFunction(&Answer);

  auto* component = new BaitwardThunderbirdExtension("HostBenchmark.db");
  component->AddRef();
  const std::string body = Body();
  // The key of the row stored below must match the Message-ID in these headers, brackets included,
  // or the first timing would measure a mail without a cached rating.
  const std::string cachedHeaders = Headers("cached@benchmark");
  (void)component->GetCheckEngine().AddInfo("<cached@benchmark>", base::RefStringA("x", 1), "0");
  (void)component->GetCheckEngine().SetInfoComplete("<cached@benchmark>");

  const std::vector<double> selections = Time(kCalls, [&](int) {
    component->OnMailSelected(cachedHeaders.c_str(), body.c_str(), "sender", "subject", 0);
  });
  // Built before the timing, so string work is not measured, and with ids new0 to new199, so no
  // call repeats a mail already queued.
  std::vector<std::string> newHeaders;
  for (int i = 0; i < kCalls; ++i) newHeaders.push_back(Headers("new" + std::to_string(i) + "@benchmark"));
  const std::vector<double> checks = Time(kCalls, [&](int i) {
    component->Button_checkForPhishing_OnClick(newHeaders[i].c_str(), body.c_str(), "sender",
                                               "subject", i, 0);
  });
  // Stopped after both timings, so its duration is in neither.
  component->StopChecking();
  component->Release();

  const double selected = MedianMs(selections);
  const double queued = MedianMs(checks);
  std::printf("host_benchmark: OnMailSelected of a cached mail, median of %d: %.3f ms\n", kCalls,
              selected);
  std::printf("host_benchmark: queueing a check of a new mail (20 links), median of %d: %.3f ms\n",
              kCalls, queued);
  std::printf("host_benchmark: budget %.1f ms: %s\n", kBudgetMs,
              selected <= kBudgetMs && queued <= kBudgetMs ? "within" : "EXCEEDED");
  // Both medians must keep to the budget, with exactly 1.0 ms still within; exit code 1 lets a
  // script notice a miss.
  return selected <= kBudgetMs && queued <= kBudgetMs ? 0 : 1;
}

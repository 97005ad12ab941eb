// Event sinks for the stand-in report library's tests: each event is written as one line
// ("OnHelp", "OnWhoisRequested example.com", with the window's object name when the control
// knows it), and tests can give an event an action (set the cancel flag, close the window).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/report_library/log_format.h"
#include "tests/support/report_library/quorvane_control.h"
#include "windows/reports/report_library.h"

namespace quorvane_stand_in {
namespace testing {

class RecordingSink final : public windows::ReportEvents,
                            public windows::EmailDetailsEvents,
                            public windows::WhoisEvents,
                            public windows::StatisticsEvents {
 public:
  explicit RecordingSink(QuorvaneControl* control) : control_(control) {}

  std::vector<std::string> events;
  bool cancelClosing = false;
  // Runs after an event is recorded, with its name (without arguments) and window.
  std::function<void(const std::string&, void*)> action;

  void BAITWARD_REPORT_CALL OnStatusReportClosed(void* w) override { Add("OnStatusReportClosed", w); }
  void BAITWARD_REPORT_CALL OnHelp(void* w) override { Add("OnHelp", w); }
  void BAITWARD_REPORT_CALL OnNotice2(void* w, uint32_t v) override {
    Add("OnNotice2 " + std::to_string(v), w);
  }
  void BAITWARD_REPORT_CALL OnWebSite(void* w) override { Add("OnWebSite", w); }
  void BAITWARD_REPORT_CALL OnLinkClicked(void* w, const wchar_t* url) override {
    Add("OnLinkClicked " + Utf8(CopyText(url)), w);
  }
  void BAITWARD_REPORT_CALL OnWhoisRequested(void* w, const wchar_t* domain) override {
    Add("OnWhoisRequested " + Utf8(CopyText(domain)), w);
  }
  void BAITWARD_REPORT_CALL OnDetailsRequested(void* w) override { Add("OnDetailsRequested", w); }
  void BAITWARD_REPORT_CALL OnDeleteRequested(void* w) override { Add("OnDeleteRequested", w); }
  void BAITWARD_REPORT_CALL OnRatingRequested(void* w) override { Add("OnRatingRequested", w); }
  void BAITWARD_REPORT_CALL OnNotice9(void* w, uint32_t v) override {
    Add("OnNotice9 " + std::to_string(v), w);
  }
  void BAITWARD_REPORT_CALL OnMessageClosed(void* w) override { Add("OnMessageClosed", w); }
  void BAITWARD_REPORT_CALL OnNotice11(void* w, uint32_t v) override {
    Add("OnNotice11 " + std::to_string(v), w);
  }
  void BAITWARD_REPORT_CALL OnSummaryClosed(void* w) override { Add("OnSummaryClosed", w); }
  void BAITWARD_REPORT_CALL OnStatusReportClosing(void* w, bool* cancel) override {
    Add("OnStatusReportClosing", w);
    if (cancelClosing) *cancel = true;
  }
  // The three modal windows' events share their names.
  void BAITWARD_REPORT_CALL OnClosed(void* w) override { Add("OnClosed", w); }
  void BAITWARD_REPORT_CALL OnRatePhishing(void* w) override { Add("OnRatePhishing", w); }
  void BAITWARD_REPORT_CALL OnRateNotPhishing(void* w) override { Add("OnRateNotPhishing", w); }
  void BAITWARD_REPORT_CALL OnCloseRequested(void* w) override { Add("OnCloseRequested", w); }
  // EmailDetailsEvents::OnHelp, WhoisEvents::OnHelp and StatisticsEvents::OnHelp are the
  // ReportEvents one above (same name and signature); OnWhoisRequested likewise.

 private:
  void Add(const std::string& event, void* window) {
    const std::string object = control_->ObjectOf(window);
    events.push_back(event + (object.empty() ? "" : " @" + object));
    if (action) action(event.substr(0, event.find(' ')), window);
  }

  QuorvaneControl* control_;
};

}  // namespace testing
}  // namespace quorvane_stand_in

// The four event interfaces of the report library, as the report manager receives them. The
// interfaces share operation names (OnHelp, OnClosed, OnCloseRequested, OnWhoisRequested)
// whose actions differ per window, so each bridge takes its interface's slots and hands every
// event on under a name of its own. The bridges also keep the library's rule that nothing
// unwinds into it: whatever a handler throws ends in the bridge.
//
// User-interface thread only. The bridges hold nothing; the report manager derives from all
// four, in the library's order.
#pragma once

#include <cstdint>

#include "windows/reports/report_library.h"

namespace windows {

// Runs a handler and swallows what it throws: an event must return to the library.
template <typename Handler>
void RunEventHandler(Handler handler) noexcept {
  try {
    handler();
  } catch (...) {
  }
}

class ReportEventsBridge : public ReportEvents {
 public:
  void BAITWARD_REPORT_CALL OnStatusReportClosed(void* w) final {
    RunEventHandler([&] { StatusReportClosed(w); });
  }
  void BAITWARD_REPORT_CALL OnHelp(void* w) final { RunEventHandler([&] { ReportHelp(w); }); }
  void BAITWARD_REPORT_CALL OnNotice2(void*, uint32_t) final {}
  void BAITWARD_REPORT_CALL OnWebSite(void* w) final { RunEventHandler([&] { WebSite(w); }); }
  void BAITWARD_REPORT_CALL OnLinkClicked(void* w, const wchar_t* url) final {
    RunEventHandler([&] { LinkClicked(w, url); });
  }
  void BAITWARD_REPORT_CALL OnWhoisRequested(void* w, const wchar_t* domain) final {
    RunEventHandler([&] { ReportWhoisRequested(w, domain); });
  }
  void BAITWARD_REPORT_CALL OnDetailsRequested(void* w) final {
    RunEventHandler([&] { DetailsRequested(w); });
  }
  void BAITWARD_REPORT_CALL OnDeleteRequested(void* w) final {
    RunEventHandler([&] { DeleteRequested(w); });
  }
  void BAITWARD_REPORT_CALL OnRatingRequested(void* w) final {
    RunEventHandler([&] { RatingRequested(w); });
  }
  void BAITWARD_REPORT_CALL OnNotice9(void*, uint32_t) final {}
  void BAITWARD_REPORT_CALL OnMessageClosed(void* w) final {
    RunEventHandler([&] { MessageClosed(w); });
  }
  void BAITWARD_REPORT_CALL OnNotice11(void*, uint32_t) final {}
  void BAITWARD_REPORT_CALL OnSummaryClosed(void* w) final {
    RunEventHandler([&] { SummaryClosed(w); });
  }
  void BAITWARD_REPORT_CALL OnStatusReportClosing(void* w, bool* cancel) final {
    RunEventHandler([&] { StatusReportClosing(w, cancel); });
  }

 protected:
  ~ReportEventsBridge() = default;
  virtual void StatusReportClosed(void* window) = 0;
  virtual void ReportHelp(void* window) = 0;
  virtual void WebSite(void* window) = 0;
  virtual void LinkClicked(void* window, const wchar_t* url) = 0;
  virtual void ReportWhoisRequested(void* window, const wchar_t* domain) = 0;
  virtual void DetailsRequested(void* window) = 0;
  virtual void DeleteRequested(void* window) = 0;
  virtual void RatingRequested(void* window) = 0;
  virtual void MessageClosed(void* window) = 0;
  virtual void SummaryClosed(void* window) = 0;
  virtual void StatusReportClosing(void* window, bool* cancel) = 0;
};

class EmailDetailsEventsBridge : public EmailDetailsEvents {
 public:
  void BAITWARD_REPORT_CALL OnClosed(void* w) final { RunEventHandler([&] { DetailsClosed(w); }); }
  void BAITWARD_REPORT_CALL OnRatePhishing(void* w) final {
    RunEventHandler([&] { DetailsRatePhishing(w); });
  }
  void BAITWARD_REPORT_CALL OnRateNotPhishing(void* w) final {
    RunEventHandler([&] { DetailsRateNotPhishing(w); });
  }
  void BAITWARD_REPORT_CALL OnHelp(void* w) final { RunEventHandler([&] { DetailsHelp(w); }); }
  void BAITWARD_REPORT_CALL OnCloseRequested(void* w) final {
    RunEventHandler([&] { DetailsCloseRequested(w); });
  }
  void BAITWARD_REPORT_CALL OnWhoisRequested(void* w, const wchar_t* domain) final {
    RunEventHandler([&] { DetailsWhoisRequested(w, domain); });
  }

 protected:
  ~EmailDetailsEventsBridge() = default;
  virtual void DetailsClosed(void* window) = 0;
  virtual void DetailsRatePhishing(void* window) = 0;
  virtual void DetailsRateNotPhishing(void* window) = 0;
  virtual void DetailsHelp(void* window) = 0;
  virtual void DetailsCloseRequested(void* window) = 0;
  virtual void DetailsWhoisRequested(void* window, const wchar_t* domain) = 0;
};

class WhoisEventsBridge : public WhoisEvents {
 public:
  void BAITWARD_REPORT_CALL OnClosed(void* w) final { RunEventHandler([&] { WhoisClosed(w); }); }
  void BAITWARD_REPORT_CALL OnHelp(void* w) final { RunEventHandler([&] { WhoisHelp(w); }); }
  void BAITWARD_REPORT_CALL OnCloseRequested(void* w) final {
    RunEventHandler([&] { WhoisCloseRequested(w); });
  }

 protected:
  ~WhoisEventsBridge() = default;
  virtual void WhoisClosed(void* window) = 0;
  virtual void WhoisHelp(void* window) = 0;
  virtual void WhoisCloseRequested(void* window) = 0;
};

class StatisticsEventsBridge : public StatisticsEvents {
 public:
  void BAITWARD_REPORT_CALL OnClosed(void* w) final {
    RunEventHandler([&] { StatisticsClosed(w); });
  }
  void BAITWARD_REPORT_CALL OnHelp(void* w) final { RunEventHandler([&] { StatisticsHelp(w); }); }

 protected:
  ~StatisticsEventsBridge() = default;
  virtual void StatisticsClosed(void* window) = 0;
  virtual void StatisticsHelp(void* window) = 0;
};

}  // namespace windows

// The stand-in's ReportFactory: makes the windows and keeps the event sink of the status
// report, the message windows and the run summaries, which those windows read when they raise
// an event (a sink taken back, or a factory released, raises nothing).
#pragma once

#include "tests/support/report_library/stand_in_object.h"
#include "windows/reports/report_library.h"

namespace quorvane_stand_in {

class StandInFactory final : public windows::ReportFactory, public StandInObject {
 public:
  StandInFactory() : StandInObject("Factory") {}
  const void* Interface() const override { return static_cast<const windows::ReportFactory*>(this); }
  std::string Content() override;
  windows::ReportEvents* Sink() const { return IsReleased() ? nullptr : sink_; }

  void BAITWARD_REPORT_CALL Reserved0() override { Placeholder(0); }
  void BAITWARD_REPORT_CALL Release() override;
  void BAITWARD_REPORT_CALL SetEventSink(windows::ReportEvents* sink) override;
  windows::StatusReportWindow* BAITWARD_REPORT_CALL CreateStatusReport() override;
  windows::MessageWindow* BAITWARD_REPORT_CALL CreateMessageWindow() override;
  windows::RunSummaryWindow* BAITWARD_REPORT_CALL CreateRunSummary() override;
  windows::EmailDetailsWindow* BAITWARD_REPORT_CALL CreateEmailDetails() override;
  windows::StatisticsWindow* BAITWARD_REPORT_CALL CreateStatistics() override;
  windows::WhoisWindow* BAITWARD_REPORT_CALL CreateWhois() override;

 private:
  windows::ReportEvents* sink_ = nullptr;
};

// Colours of the rating categories (0 No Phishing, 1 Manual rating necessary, 2 Possibly
// Phishing, 3 Phishing); grey for any other.
COLORREF CategoryColour(int32_t category);
// The format with each %u (or %d) replaced by the next number, in order; other text as it is.
std::wstring FormatNumbers(const std::wstring& format, const std::vector<uint32_t>& numbers);
// "{key=value ...}" of a row's fields.
std::string Row(const std::vector<std::pair<const char*, std::string>>& fields);

}  // namespace quorvane_stand_in

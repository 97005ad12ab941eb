/*
 * Makes the library's windows and holds the event sink. Each creator goes through the Create
 * template, which logs the call, builds the object, gives its ownership to StandInState and
 * returns a plain interface pointer. The status report, message window and run summary are built
 * with a pointer to this factory, through which they can reach the current sink; the other three
 * are built without it. Small helpers for colours, number formats and log rows stand beside the
 * factory.
 */
#include "tests/support/report_library/stand_in_factory.h"

#include <memory>
#include <utility>

#include "tests/support/report_library/email_details.h"
#include "tests/support/report_library/message_window.h"
#include "tests/support/report_library/run_summary.h"
#include "tests/support/report_library/stand_in_state.h"
#include "tests/support/report_library/statistics_window.h"
#include "tests/support/report_library/status_report.h"
#include "tests/support/report_library/whois_window.h"

namespace quorvane_stand_in {

namespace {

// Makes a window for a creator: null when the tests asked for it, else adopted by the state
// and logged with its name.
template <typename Made, typename Interface, typename Make>
Interface* Create(StandInFactory* factory, const char* operation, Make make) {
  Interface* result = nullptr;
  const Fault fault = factory->Call(operation, nullptr, [&] {
    std::unique_ptr<Made> object = make();
    // Taken before the move, which empties object. Using made for Kind() also avoids depending on
    // the order in which Adopt's arguments are evaluated.
    Made* made = object.get();
    const std::string name = StandInState::Get().Adopt(made->Kind(), std::move(object));
    factory->Note(std::string(operation) + " -> " + name);
    // The assignment converts to the Interface base, whose address can differ from that of the
    // object because the windows have several bases.
    result = made;
  });
  return fault == Fault::kNull ? nullptr : result;
}

}  // namespace

COLORREF CategoryColour(int32_t category) {
  switch (category) {
    case 0: return RGB(0, 150, 60);
    case 1: return RGB(70, 90, 200);
    case 2: return RGB(230, 140, 0);
    case 3: return RGB(204, 0, 0);
    default: return RGB(140, 140, 140);
  }
}

// With numbers 3 and 10, "%u of %u" gives "3 of 10"; with 3 alone it gives "3 of %u", and surplus
// numbers are ignored. There is no escape for a percent sign: "%%u" with 5 gives "%5".
std::wstring FormatNumbers(const std::wstring& format, const std::vector<uint32_t>& numbers) {
  std::wstring out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'%' && i + 1 < format.size() &&
        (format[i + 1] == L'u' || format[i + 1] == L'd') && next < numbers.size()) {
      out += std::to_wstring(numbers[next++]);
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string Row(const std::vector<std::pair<const char*, std::string>>& fields) {
  std::string row = "{";
  for (size_t i = 0; i < fields.size(); ++i) {
    // Values go in as they are, so callers must quote texts first; otherwise a space inside a
    // value looks like the start of the next field.
    row += (i ? " " : "") + std::string(fields[i].first) + "=" + fields[i].second;
  }
  return row + "}";
}

std::string StandInFactory::Content() {
  return std::string("sink: ") + (sink_ ? "set" : "null") + "\n";
}

void StandInFactory::Release() {
  // Dropping the sink here matches Sink(), which also gives null once the factory is released.
  ReleaseCall([this] { sink_ = nullptr; });
}

void StandInFactory::SetEventSink(windows::ReportEvents* sink) {
  // Only the pointer is kept, so the sink must stay alive until it is replaced, set to null or the
  // factory is released.
  Call("SetEventSink", [&] { return std::string(sink ? "sink" : "null"); }, [&] { sink_ = sink; });
}

windows::StatusReportWindow* StandInFactory::CreateStatusReport() {
  return Create<StatusReport, windows::StatusReportWindow>(
      this, "CreateStatusReport", [this] { return std::make_unique<StatusReport>(this); });
}

windows::MessageWindow* StandInFactory::CreateMessageWindow() {
  return Create<StandInMessageWindow, windows::MessageWindow>(
      this, "CreateMessageWindow", [this] { return std::make_unique<StandInMessageWindow>(this); });
}

windows::RunSummaryWindow* StandInFactory::CreateRunSummary() {
  return Create<StandInRunSummary, windows::RunSummaryWindow>(
      this, "CreateRunSummary", [this] { return std::make_unique<StandInRunSummary>(this); });
}

windows::EmailDetailsWindow* StandInFactory::CreateEmailDetails() {
  windows::EmailDetailsWindow* window = Create<StandInEmailDetails, windows::EmailDetailsWindow>(
      this, "CreateEmailDetails", [] { return std::make_unique<StandInEmailDetails>(); });
  // Named has to wait until Create returns, because the object gets its name in Adopt, after its
  // constructor has run. The cast back to the concrete type holds because Create made exactly that
  // type, and a null from a requested fault is passed on untouched.
  if (window != nullptr) static_cast<StandInEmailDetails*>(window)->Named();
  return window;
}

windows::StatisticsWindow* StandInFactory::CreateStatistics() {
  return Create<StandInStatisticsWindow, windows::StatisticsWindow>(
      this, "CreateStatistics", [] { return std::make_unique<StandInStatisticsWindow>(); });
}

windows::WhoisWindow* StandInFactory::CreateWhois() {
  return Create<StandInWhoisWindow, windows::WhoisWindow>(
      this, "CreateWhois", [] { return std::make_unique<StandInWhoisWindow>(); });
}

}  // namespace quorvane_stand_in

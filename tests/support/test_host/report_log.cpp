#include "tests/support/test_host/report_log.h"

#include "tests/support/test_host/utf8_text.h"
#include "tools/json_writer/json_writer.h"

namespace test_host {

quorvane_stand_in::QuorvaneControl* ReportLog::Control() {
  if (control_) return control_;
  HMODULE loaded = GetModuleHandleW(L"Quorvane.dll");
  if (!loaded) return nullptr;
  // A load count of the host's own: the control lives in the library.
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(loaded, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  // GetModuleHandleW adds no load count, so the library is loaded again by its full path, which
  // yields the same module and a count to hold.
  base::ScopedModule library(LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library.IsValid()) return nullptr;
  auto get = reinterpret_cast<quorvane_stand_in::GetQuorvaneControlFunction>(
      reinterpret_cast<void*>(
          GetProcAddress(library.Get(), quorvane_stand_in::kGetQuorvaneControlExport)));
  control_ = get ? get() : nullptr;
  if (control_) library_ = std::move(library);
  return control_;
}

void ReportLog::Unpin() {
  // The pointer goes first, since it leads into the library that the next line may unload.
  control_ = nullptr;
  library_.Reset();
}

void ReportLog::Drain(JsonLines* lines) {
  quorvane_stand_in::QuorvaneControl* control = Control();
  if (!control) return;
  const std::string log = control->Log();
  control->ClearLog();
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    // A last line without its newline still counts; start then passes the end and the loop stops.
    if (end == std::string::npos) end = log.size();
    std::string line;
    tools::JsonWriter json(&line, tools::BadUtf16::kEscape);
    json.BeginObject();
    json.Key("report");
    // The library's log is printable ASCII with its own escapes.
    json.Latin1String(log.data() + start, end - start);
    json.EndObject();
    DrainedLine::Print(lines, line);
    start = end + 1;
  }
}

bool ReportLog::Fire(const std::string& event, const std::string& domain, std::string* reason) {
  quorvane_stand_in::QuorvaneControl* control = Control();
  if (!control) {
    *reason = "report: the report library is not loaded";
    return false;
  }
  const size_t dot = event.find('.');
  if (dot == std::string::npos) {
    *reason = "report: the event must be Kind.Event: \"" + event + "\"";
    return false;
  }
  // The text before the first dot picks the window, the rest is the event: "A.B.C" gives "A" and
  // "B.C".
  const std::string object = control->Newest(event.substr(0, dot));
  if (object.empty() || !control->FireEvent(object, event.substr(dot + 1), Utf8ToWide(domain), 0)) {
    *reason = "report: the event \"" + event + "\" could not be raised";
    return false;
  }
  return true;
}

bool ReportLog::AddModalStep(const std::string& press, const std::string& fire,
                             const std::string& text, uint32_t ms, std::string* reason) {
  quorvane_stand_in::QuorvaneControl* control = Control();
  if (!control) {
    *reason = "modal: the report library is not loaded";
    return false;
  }
  quorvane_stand_in::ModalStep step;
  // press wins over fire, and fire over ms; text counts only with fire.
  if (!press.empty()) {
    step.kind = quorvane_stand_in::ModalStep::Kind::kPress;
    step.name = press;
  } else if (!fire.empty()) {
    step.kind = quorvane_stand_in::ModalStep::Kind::kFire;
    step.name = fire;
    step.text = Utf8ToWide(text);
  } else {
    step.kind = quorvane_stand_in::ModalStep::Kind::kWait;
    step.value = ms;
  }
  steps_.push_back(std::move(step));
  // The whole list is handed over each time, so a third modal line in a row sets a script of three
  // steps.
  control->SetModalScript(steps_);
  return true;
}

}  // namespace test_host

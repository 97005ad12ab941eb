// The base of every object the stand-in report library hands out. Each call goes through
// Call: it is logged with its arguments, a call after Release becomes a breach, a fault the
// tests set is applied (a thrown std::runtime_error reaches the caller, as a failing library's
// would), and whatever else the body throws is caught and recorded: nothing unwinds from the
// stand-in's own faults into the component.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/report_library/log_format.h"
#include "tests/support/report_library/quorvane_control.h"

namespace quorvane_stand_in {

// What a window holds, as "key: value" lines in the order the keys first came; texts are kept
// as given for drawing (a null text reads as empty).
class ContentFields {
 public:
  void SetText(const std::string& key, const wchar_t* text);
  void SetValue(const std::string& key, const std::string& value);
  std::wstring Text(const std::string& key) const;
  bool Has(const std::string& key) const;
  std::string Lines() const;

 private:
  struct Field {
    std::string key;
    std::string formatted;
    std::wstring text;
  };
  Field& Slot(const std::string& key);
  std::vector<Field> fields_;
};

class StandInObject {
 public:
  explicit StandInObject(const char* kind) : kind_(kind) {}
  virtual ~StandInObject() = default;
  StandInObject(const StandInObject&) = delete;
  StandInObject& operator=(const StandInObject&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Kind() const { return kind_; }
  bool IsReleased() const { return released_; }
  void SetName(const std::string& name) { name_ = name; }

  // The pointer the component holds (and events carry).
  virtual const void* Interface() const = 0;
  virtual std::string Content() { return std::string(); }
  virtual HWND Window() const { return nullptr; }
  virtual bool Fire(const std::string&, const std::wstring&, uint32_t) { return false; }
  virtual bool ButtonRect(const std::string&, RECT*) { return false; }
  // Called before the library unloads; true when a window was destroyed.
  virtual bool DestroyWindowNow() { return false; }

  // Logs "<operation> <arguments>", reports a call after Release, applies the fault set for
  // "<kind>.<operation>" (kThrow throws here) and runs body, catching what it throws.
  // Gives kNull when a creator must give null.
  Fault Call(const char* operation, const std::function<std::string()>& arguments,
             const std::function<void()>& body);
  // Release: a second one is a breach; release() runs the first time only.
  void ReleaseCall(const std::function<void()>& release);
  // A slot the library keeps for itself: calling it is a breach.
  void Placeholder(int slot);
  // A null text where one is due.
  void CheckText(const char* operation, const wchar_t* text, const char* what = "text");
  void Note(const std::string& line);  // a log line of this object (events raised)
  void Breach(const std::string& text);
  // For parts that go with their owner (the e-mail details' content).
  void MarkReleased() { released_ = true; }

  // Raises an event: logged as "event <line>", then handed to the sink when there is one. A
  // handler that throws is a breach (nothing may unwind into the library).
  template <typename Sink, typename Invoke>
  void RaiseEvent(Sink* sink, const std::string& line, Invoke invoke) {
    Note("event " + line + (sink == nullptr ? " (no sink)" : ""));
    if (sink == nullptr) return;
    try {
      invoke(sink);
    } catch (...) {
      Breach("event handler threw: " + name_ + " " + line);
    }
  }

 private:
  std::string kind_;
  std::string name_;
  bool released_ = false;
};

}  // namespace quorvane_stand_in

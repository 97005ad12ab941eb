// The controls of the stand-in report library "Quorvane.dll", reached through its export
// GetQuorvaneControl: what the code under test called (the log), what each window holds (its
// content), what broke the library's rules (breaches), which objects live, and levers to act
// as the user (fire an event, a script run inside the next RunModal, button rectangles for real
// clicks), to fail (a creator giving null, a call throwing), to save a window as PNG and to find its
// cut texts.
//
// The stand-in and the tests share one C++ runtime, so the control passes std::string,
// std::vector and std::function. Objects are named "<Kind>#<n>" (n counts every object the
// library made): Factory, StatusReport, MessageWindow, RunSummary, EmailDetails (its content
// logs as EmailDetails#n.content), Whois, Statistics.
//
// Log lines: "<sequence> <object> <operation> <arguments>". Texts are quoted with \r, \n, \t,
// \", \\ and \uXXXX escapes (everything outside printable ASCII), null as null; PNG bytes as
// png(<size>,<crc-32 in 8 hex digits>); rows as {field=value ...}; events raised by the
// library as "event <name> <arguments>".
//
// Threads: the log, breaches, live objects, faults and the modal script may be read or set from
// any thread; content, events, rectangles, windows and PNGs act on the user-interface thread's
// windows and belong on that thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/platform.h"

#if defined(_WIN32) && defined(__i386__)
#define QUORVANE_CONTROL_CALL __attribute__((thiscall))
#else
#define QUORVANE_CONTROL_CALL
#endif

namespace quorvane_stand_in {

// One action of a modal script. Steps run one by one from the modal window's own loop, each
// after the messages queued before it.
struct ModalStep {
  enum class Kind {
    kFire,      // raise event `name` of `object` (the modal window when empty) with text/value
    kPress,     // press the button `name` of `object` (BM_CLICK)
    kCall,      // run `call` on the user-interface thread
    kWait,      // let `value` milliseconds of messages pass
    kSnapshot,  // save `object` (the modal window when empty) as the PNG file `text`
  };
  Kind kind = Kind::kCall;
  std::string object;
  std::string name;
  std::wstring text;
  uint32_t value = 0;
  std::function<void()> call;
};

enum class Fault { kNone, kNull, kThrow };

class QuorvaneControl {
 public:
  // Every log line since the last ClearLog, each ended by "\n".
  virtual std::string QUORVANE_CONTROL_CALL Log() = 0;
  virtual void QUORVANE_CONTROL_CALL ClearLog() = 0;
  // Each breach of the library's rules as one line; cleared by ClearBreaches.
  virtual std::vector<std::string> QUORVANE_CONTROL_CALL Breaches() = 0;
  virtual void QUORVANE_CONTROL_CALL ClearBreaches() = 0;
  // Objects made and not released, in the order they were made.
  virtual std::vector<std::string> QUORVANE_CONTROL_CALL LiveObjects() = 0;
  // The newest object of a kind ("StatusReport"), released or not; "" when none.
  virtual std::string QUORVANE_CONTROL_CALL Newest(const std::string& kind) = 0;
  // The object behind an interface pointer the library handed out (also an event's window).
  virtual std::string QUORVANE_CONTROL_CALL ObjectOf(const void* window) = 0;
  // What the window holds now, one "key: value" line each; "" for an unknown object.
  virtual std::string QUORVANE_CONTROL_CALL Content(const std::string& object) = 0;
  virtual HWND QUORVANE_CONTROL_CALL WindowOf(const std::string& object) = 0;

  // Raises an event of a shown window as the user would ("OnDetailsRequested", "OnNotice9",
  // "OnCloseRequested", ...): text is the url or domain, value the number of the notices.
  // False when the object is unknown, not shown, or has no such event.
  virtual bool QUORVANE_CONTROL_CALL FireEvent(const std::string& object,
                                               const std::string& event,
                                               const std::wstring& text, uint32_t value) = 0;
  // The steps of the next RunModal (of any window); a step may set the script of a RunModal
  // nested in it.
  virtual void QUORVANE_CONTROL_CALL SetModalScript(std::vector<ModalStep> steps) = 0;
  // The screen rectangle of a button ("ok", "details", ...) or of a row's click area
  // ("domain0", "link3"); false when the window has none or is not on screen.
  virtual bool QUORVANE_CONTROL_CALL ButtonRect(const std::string& object,
                                                const std::string& button, RECT* screen) = 0;

  // operation: "CreateQuorvane", "Factory.CreateWhois", "StatusReport.Show",
  // "EmailDetails.RunModal", ... kNull makes the export or a creator give null, kThrow makes
  // the call throw std::runtime_error (after it is logged). Stays until set to kNone.
  virtual void QUORVANE_CONTROL_CALL SetFault(const std::string& operation, Fault fault) = 0;
  virtual void QUORVANE_CONTROL_CALL ClearFaults() = 0;

  // Writes the window, frame and children, as a PNG file; false when it is not on screen.
  virtual bool QUORVANE_CONTROL_CALL SavePng(const std::string& object,
                                             const std::wstring& path) = 0;
  // The texts of the window (its drawn texts and its buttons' captions) that need more room
  // than they have there, one line each: what a person could not read whole.
  virtual std::vector<std::string> QUORVANE_CONTROL_CALL CutTexts(const std::string& object) = 0;

 protected:
  ~QuorvaneControl() = default;
};

using GetQuorvaneControlFunction = QuorvaneControl* (*)();
inline constexpr char kGetQuorvaneControlExport[] = "GetQuorvaneControl";
// Names a folder: every window is saved there as <object>-<sequence>.png when it is shown or
// refilled.
inline constexpr wchar_t kSnapshotVariable[] = L"BAITWARD_REPORT_SNAPSHOTS";

}  // namespace quorvane_stand_in

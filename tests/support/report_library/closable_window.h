// What the message window and the run summary share: a non-modal window, shown until the
// user's close (its button or close box) or Close hides it and raises its closed event once
// (Close before it returns); IsClosed is true while it is not shown. The event goes to the
// factory's sink.
#pragma once

#include <string>

#include "tests/support/report_library/stand_in_factory.h"
#include "tests/support/report_library/stand_in_window.h"

namespace quorvane_stand_in {

class ClosableWindow : public StandInWindow {
 public:
  ClosableWindow(const char* kind, int clientWidth, int clientHeight, StandInFactory* factory,
                 const char* closedEvent)
      : StandInWindow(kind, clientWidth, clientHeight),
        factory_(factory),
        closed_event_(closedEvent) {}

  // The closed event itself, or "close" for the user's close.
  bool Fire(const std::string& event, const std::wstring& text, uint32_t value) override;

 protected:
  void ShowNow(const std::wstring& caption);
  void CloseNow();
  void CloseCall();
  bool IsClosedCall(uint32_t zero);
  bool Shown() const { return shown_; }
  std::string ShownLine() const { return std::string("shown: ") + (shown_ ? "1" : "0") + "\n"; }
  void OnCloseBox() override { CloseNow(); }
  virtual void RaiseClosed(windows::ReportEvents* sink) = 0;

 private:
  void Raise();

  StandInFactory* factory_;
  const char* closed_event_;
  bool shown_ = false;
};

}  // namespace quorvane_stand_in

// The stand-in's message window: a non-modal box with the kind's icon, the text and an OK
// button. The user's OK or close box, and Close, hide it and raise OnMessageClosed (Close
// before it returns); IsClosed is true while it is not on screen.
#pragma once

#include "tests/support/report_library/closable_window.h"

namespace quorvane_stand_in {

class StandInMessageWindow final : public windows::MessageWindow, public ClosableWindow {
 public:
  explicit StandInMessageWindow(StandInFactory* factory);
  const void* Interface() const override { return static_cast<const windows::MessageWindow*>(this); }
  std::string Content() override;

  void BAITWARD_REPORT_CALL Reserved0() override { Placeholder(0); }
  void BAITWARD_REPORT_CALL Release() override;
  void BAITWARD_REPORT_CALL Reserved2() override { Placeholder(2); }
  void BAITWARD_REPORT_CALL Show(int32_t kind, const wchar_t* text, const wchar_t* title) override;
  void BAITWARD_REPORT_CALL Close() override { CloseCall(); }
  bool BAITWARD_REPORT_CALL IsClosed(uint32_t zero) override { return IsClosedCall(zero); }

 protected:
  void BuildScene(Scene* scene) override;
  void OnButton(const std::string& name) override;
  void RaiseClosed(windows::ReportEvents* sink) override { sink->OnMessageClosed(Self()); }

 private:
  void* Self() { return static_cast<windows::MessageWindow*>(this); }

  int32_t kind_ = 0;
  ContentFields fields_;
};

}  // namespace quorvane_stand_in

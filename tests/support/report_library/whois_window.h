// The stand-in's WHOIS window: modal; title, icon, heading, explanation, the domain and the
// WHOIS text (cut at the bottom), Help and OK buttons. The close box and OK ask through
// OnCloseRequested; Close closes and raises OnClosed before it returns.
#pragma once

#include "tests/support/report_library/stand_in_window.h"
#include "windows/reports/report_library.h"

namespace quorvane_stand_in {

// Joins the interface the caller holds with the window machinery of StandInWindow. Pointers given
// out as void must be cast to the interface first, since the two bases sit at different places in
// the object.
class StandInWhoisWindow final : public windows::WhoisWindow, public StandInWindow {
 public:
  StandInWhoisWindow() : StandInWindow("Whois", 600, 520) {}
  const void* Interface() const override { return static_cast<const windows::WhoisWindow*>(this); }
  std::string Content() override;
  bool Fire(const std::string& event, const std::wstring& text, uint32_t value) override;

  void BAITWARD_REPORT_CALL RunModal() override;
  void BAITWARD_REPORT_CALL Close() override;
  void BAITWARD_REPORT_CALL Release() override;
  // The operation name also decides the field: this one fills "Title", which RunModal reads for
  // the caption and replaces with "WHOIS" when it is empty.
  void BAITWARD_REPORT_CALL SetTitle(const wchar_t* text) override { SetText("SetTitle", text); }
  void BAITWARD_REPORT_CALL SetIcon(HICON icon) override;
  void BAITWARD_REPORT_CALL SetHeading(const wchar_t* text) override { SetText("SetHeading", text); }
  void BAITWARD_REPORT_CALL SetExplanation(const wchar_t* text) override {
    SetText("SetExplanation", text);
  }
  void BAITWARD_REPORT_CALL SetDomain(const wchar_t* text) override { SetText("SetDomain", text); }
  void BAITWARD_REPORT_CALL SetWhoisText(const wchar_t* text) override {
    SetText("SetWhoisText", text);
  }
  void BAITWARD_REPORT_CALL SetHelp(const wchar_t* text, const wchar_t* tip) override {
    SetPair("SetHelp", text, tip);
  }
  void BAITWARD_REPORT_CALL SetOk(const wchar_t* text, const wchar_t* tip) override {
    SetPair("SetOk", text, tip);
  }
  // Each reserved method passes its own number, so that calls to different slots can be told
  // apart.
  void BAITWARD_REPORT_CALL Reserved11() override { Placeholder(11); }
  void BAITWARD_REPORT_CALL Reserved12() override { Placeholder(12); }
  void BAITWARD_REPORT_CALL Reserved13() override { Placeholder(13); }
  void BAITWARD_REPORT_CALL Reserved14() override { Placeholder(14); }
  void BAITWARD_REPORT_CALL Reserved15() override { Placeholder(15); }
  void BAITWARD_REPORT_CALL Reserved16() override { Placeholder(16); }
  void BAITWARD_REPORT_CALL Reserved17() override { Placeholder(17); }
  void BAITWARD_REPORT_CALL Reserved18() override { Placeholder(18); }
  void BAITWARD_REPORT_CALL Reserved19() override { Placeholder(19); }
  void BAITWARD_REPORT_CALL Reserved20() override { Placeholder(20); }
  void BAITWARD_REPORT_CALL SetEventSink(windows::WhoisEvents* sink) override;

 protected:
  void BuildScene(Scene* scene) override;
  void OnButton(const std::string& name) override;
  void OnCloseBox() override;
  // Quitting closes at once and raises OnClosed, without asking through OnCloseRequested first.
  void OnQuit() override { CloseAndNotify(); }

 private:
  void SetText(const char* operation, const wchar_t* text);
  void SetPair(const char* operation, const wchar_t* text, const wchar_t* tip);
  void CloseAndNotify();
  // The sender passed to the sink's events. The cast to WhoisWindow makes it valid for a sink to
  // cast the void pointer back to that type.
  void* Self() { return static_cast<windows::WhoisWindow*>(this); }

  // Null until SetEventSink is called, and again when it is given null; OnCloseBox then closes the
  // window itself.
  windows::WhoisEvents* sink_ = nullptr;
  // Kept here because BuildScene draws it and RunModal applies it once more.
  HICON icon_ = nullptr;
  // True from the start of RunModal until its modal loop has returned; Fire depends on it.
  bool running_ = false;
  // Texts by operation name without "Set", plus "Icon", which holds "set" or "null".
  ContentFields fields_;
};

}  // namespace quorvane_stand_in

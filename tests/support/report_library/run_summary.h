// The stand-in's run summary: the headline, the four rating rows and the error row with their
// counts, the note and a close button. The user's close, and Close, hide it and raise
// OnSummaryClosed (Close before it returns).
#pragma once

#include "tests/support/report_library/closable_window.h"

namespace quorvane_stand_in {

class StandInRunSummary final : public windows::RunSummaryWindow, public ClosableWindow {
 public:
  static constexpr int32_t kRows = 4;

  explicit StandInRunSummary(StandInFactory* factory);
  const void* Interface() const override {
    return static_cast<const windows::RunSummaryWindow*>(this);
  }
  std::string Content() override;

  void BAITWARD_REPORT_CALL Reserved0() override { Placeholder(0); }
  void BAITWARD_REPORT_CALL Release() override;
  void BAITWARD_REPORT_CALL SetCloseText(const wchar_t* text) override;
  void BAITWARD_REPORT_CALL SetHeadline(const wchar_t* text) override;
  void BAITWARD_REPORT_CALL SetRow(int32_t index, uint32_t count, const wchar_t* label) override;
  void BAITWARD_REPORT_CALL SetErrorRow(uint32_t count, const wchar_t* label) override;
  void BAITWARD_REPORT_CALL SetNote(const wchar_t* text) override;
  void BAITWARD_REPORT_CALL Show() override;
  void BAITWARD_REPORT_CALL Close() override { CloseCall(); }
  bool BAITWARD_REPORT_CALL IsClosed(uint32_t zero) override { return IsClosedCall(zero); }

 protected:
  void BuildScene(Scene* scene) override;
  void OnButton(const std::string& name) override;
  void RaiseClosed(windows::ReportEvents* sink) override { sink->OnSummaryClosed(Self()); }

 private:
  void SetText(const char* operation, const wchar_t* text);
  void* Self() { return static_cast<windows::RunSummaryWindow*>(this); }

  std::wstring labels_[kRows + 1];
  uint32_t counts_[kRows + 1] = {};
  ContentFields fields_;
};

}  // namespace quorvane_stand_in

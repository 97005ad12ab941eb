// The stand-in's statistics window: modal; it reads every figure, text, the icon and the top
// domains through the StatisticsSource when RunModal starts (each read logged as "source ...")
// and draws them. The close box and OK close it and raise OnClosed; Help raises OnHelp. A
// source that throws is a breach.
#pragma once

#include <memory>
#include <vector>

#include "tests/support/report_library/stand_in_window.h"
#include "windows/reports/report_library.h"

namespace quorvane_stand_in {

class StandInStatisticsWindow final : public windows::StatisticsWindow, public StandInWindow {
 public:
  // The component hands out at most ten; a source that never says "no more" stops here.
  static constexpr uint32_t kMaxTopDomains = 100;
  static constexpr uint32_t kTextCount = 17;
  static constexpr uint32_t kColumnTitles = 6;

  StandInStatisticsWindow() : StandInWindow("Statistics", 640, 580) {}
  const void* Interface() const override {
    return static_cast<const windows::StatisticsWindow*>(this);
  }
  std::string Content() override;
  bool Fire(const std::string& event, const std::wstring& text, uint32_t value) override;

  void BAITWARD_REPORT_CALL RunModal() override;
  void BAITWARD_REPORT_CALL Release() override;
  void BAITWARD_REPORT_CALL SetData(windows::StatisticsSource* source) override;
  void BAITWARD_REPORT_CALL Reserved3() override { Placeholder(3); }
  void BAITWARD_REPORT_CALL SetEventSink(windows::StatisticsEvents* sink) override;

 protected:
  void BuildScene(Scene* scene) override;
  void OnButton(const std::string& name) override;
  void OnCloseBox() override { CloseAndNotify(); }
  void OnQuit() override { CloseAndNotify(); }

 private:
  struct TopDomain {
    std::wstring domain;
    std::wstring country;
    std::wstring owner;
    uint32_t mails;
    std::shared_ptr<const PngImage> flag;
  };
  void ReadSource();
  std::wstring TextOf(uint32_t id, uint32_t sub = 0) const;
  void CloseAndNotify();
  void* Self() { return static_cast<windows::StatisticsWindow*>(this); }

  windows::StatisticsSource* source_ = nullptr;
  windows::StatisticsEvents* sink_ = nullptr;
  bool running_ = false;
  uint32_t total_ = 0, phishing_ = 0, possibly_ = 0, manual_ = 0, not_phishing_ = 0;
  uint32_t folder_ = 0, transmitted_ = 0, local_ = 0, global_ = 0, whois_ = 0;
  std::vector<std::wstring> texts_;          // ids 0-16 (15 with sub 0)
  std::vector<std::wstring> column_titles_;  // id 15 with sub 0-5
  HICON icon_ = nullptr;
  PngImage icon_png_;
  std::vector<TopDomain> top_;
  std::string read_;  // what was read, for the content
};

}  // namespace quorvane_stand_in

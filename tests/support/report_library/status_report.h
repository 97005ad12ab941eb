// The stand-in's status report: one long-lived window refilled for every mail. It draws the
// rating picture and texts, the sender, the domain rows (flag, name, popularity, owner) with
// their links under them (names from the three lists, dangerous links in red) and the buttons;
// it reports more rows than announced and links under unknown handles. The user's close asks
// OnStatusReportClosing first; Hide raises OnStatusReportClosed before it returns.
#pragma once

#include <memory>
#include <vector>

#include "tests/support/report_library/domain_rows.h"
#include "tests/support/report_library/stand_in_factory.h"
#include "tests/support/report_library/stand_in_window.h"
#include "windows/reports/report_library.h"

namespace quorvane_stand_in {

// Writes a whole override from a method name and passes the same name on as text, so the logged
// operation and the field key can't drift apart from the method. Use it just for names that start
// with "Set", because SetTextPlace cuts off three characters.
#define QUORVANE_TEXT_PLACE(Operation) \
  void BAITWARD_REPORT_CALL Operation(const wchar_t* text) override { SetTextPlace(#Operation, text); }

class StatusReport final : public windows::StatusReportWindow, public StandInWindow {
 public:
  explicit StatusReport(StandInFactory* factory);
  // The class has two bases, so the cast picks the address of the interface part, which may differ
  // from that of the object as a whole. Self does the same for the pointer handed to the sink.
  const void* Interface() const override {
    return static_cast<const windows::StatusReportWindow*>(this);
  }
  std::string Content() override;
  bool Fire(const std::string& event, const std::wstring& text, uint32_t value) override;

  // The number in a reserved name is its position in this list counted from 0: Reserved7 is the
  // eighth method and Reserved42 the forty-third.
  void BAITWARD_REPORT_CALL Reserved0() override { Placeholder(0); }
  void BAITWARD_REPORT_CALL Release() override;
  void BAITWARD_REPORT_CALL SetCategory(int32_t category) override;
  QUORVANE_TEXT_PLACE(SetRatingText)
  QUORVANE_TEXT_PLACE(SetHelpText)
  QUORVANE_TEXT_PLACE(SetHelpTip)
  QUORVANE_TEXT_PLACE(SetCloseTip)
  void BAITWARD_REPORT_CALL Reserved7() override { Placeholder(7); }
  QUORVANE_TEXT_PLACE(SetFromLabel)
  QUORVANE_TEXT_PLACE(SetSender)
  QUORVANE_TEXT_PLACE(SetNoLinksText)
  QUORVANE_TEXT_PLACE(SetLinkCountFormat)
  QUORVANE_TEXT_PLACE(SetLocationLabel)
  QUORVANE_TEXT_PLACE(SetTextLabel)
  QUORVANE_TEXT_PLACE(SetTypeLabel)
  void BAITWARD_REPORT_CALL SetTypeNames(const windows::LinkTypeNames* names) override;
  QUORVANE_TEXT_PLACE(SetTargetLabel)
  void BAITWARD_REPORT_CALL SetTargetNames(const windows::LinkTargetNames* names) override;
  QUORVANE_TEXT_PLACE(SetContentLabel)
  void BAITWARD_REPORT_CALL SetContentNames(const windows::LinkContentNames* names) override;
  QUORVANE_TEXT_PLACE(SetHeadline)
  QUORVANE_TEXT_PLACE(SetInstructions)
  QUORVANE_TEXT_PLACE(SetDomainLabel)
  QUORVANE_TEXT_PLACE(SetPopularityLabel)
  QUORVANE_TEXT_PLACE(SetOwnerLabel)
  QUORVANE_TEXT_PLACE(SetWhoisHint)
  QUORVANE_TEXT_PLACE(SetWhoisButtonText)
  QUORVANE_TEXT_PLACE(SetWhoisButtonTip)
  void BAITWARD_REPORT_CALL SetDomainRowCount(uint32_t count) override;
  void BAITWARD_REPORT_CALL SetLinkRowCount(uint32_t count) override;
  uint32_t BAITWARD_REPORT_CALL AddDomainRow(const windows::StatusDomainRow* row) override;
  void BAITWARD_REPORT_CALL AddLinkRow(uint32_t domainHandle,
                                       const windows::StatusLinkRow* row) override;
  QUORVANE_TEXT_PLACE(SetNoLinksHint)
  QUORVANE_TEXT_PLACE(SetDetailsText)
  QUORVANE_TEXT_PLACE(SetDetailsTip)
  QUORVANE_TEXT_PLACE(SetDeleteText)
  QUORVANE_TEXT_PLACE(SetDeleteTip)
  void BAITWARD_REPORT_CALL SetRatingImage(const void* png, uint32_t size) override;
  QUORVANE_TEXT_PLACE(SetRatingButtonText)
  QUORVANE_TEXT_PLACE(SetRatingButtonTip)
  QUORVANE_TEXT_PLACE(SetOkText)
  QUORVANE_TEXT_PLACE(SetOkTip)
  void BAITWARD_REPORT_CALL Reserved42() override { Placeholder(42); }
  void BAITWARD_REPORT_CALL Show() override;
  void BAITWARD_REPORT_CALL Hide() override;
  bool BAITWARD_REPORT_CALL Enable(bool enable) override;
  void BAITWARD_REPORT_CALL BeginUpdate() override;
  void BAITWARD_REPORT_CALL EndUpdate() override;

 protected:
  void BuildScene(Scene* scene) override;
  void OnButton(const std::string& name) override;
  void OnTarget(const std::string& name) override;
  void OnCloseBox() override;

 private:
  // One link as it was added. The numbers stay raw codes and are turned into names when drawn, so
  // name lists set after the rows still take effect. AddLinkRow fills the members by position, so
  // a new one must go in at the same place in both.
  struct LinkRow {
    std::wstring text;
    std::wstring location;
    uint32_t danger;
    uint32_t type;
    uint32_t target;
    uint32_t content;
    std::string formatted;
  };
  // One domain with its links, also filled by position, in AddDomainRow. The handle ties links to
  // it while rows are added; clicks and the selection use the position in rows_ instead.
  struct DomainRow {
    uint32_t handle;
    std::wstring name;
    std::wstring countryCode;
    std::wstring popularity;
    std::wstring ownerName;
    std::wstring ownerAddress;
    bool hasWhoisResponse;
    std::shared_ptr<const PngImage> flag;
    std::string formatted;
    std::vector<LinkRow> links;
  };

  void SetTextPlace(const char* operation, const wchar_t* text);
  void SetNames(const char* operation, const wchar_t* const* names, size_t count,
                std::vector<std::wstring>* kept);
  void Changed();
  void UserClose();
  void HideAndNotify();
  const std::wstring& NameOf(const std::vector<std::wstring>& names, uint32_t code) const;
  // Asks the factory at the time of each event instead of keeping the sink, so a sink changed
  // there reaches this window too.
  windows::ReportEvents* Sink() const { return factory_->Sink(); }
  void* Self() { return static_cast<windows::StatusReportWindow*>(this); }

  // Not owned. Sink dereferences it without a test, so it must be set and outlive the window's
  // last event.
  StandInFactory* factory_;
  bool shown_ = false;
  bool enabled_ = true;
  // Depth of open BeginUpdate calls; Changed redraws only at 0.
  int updating_ = 0;
  // Stays -1 until the first SetCategory; BuildScene passes it to CategoryColour as it is.
  int32_t category_ = -1;
  PngImage rating_image_;
  std::vector<std::wstring> type_names_, target_names_, content_names_;
  // The announced counts are compared with what is added, to report a surplus; they don't limit or
  // reserve anything.
  uint32_t domain_rows_announced_ = 0;
  uint32_t link_rows_announced_ = 0;
  uint32_t link_rows_added_ = 0;
  // A position in rows_. It is 0 even when there are no rows, so test it against the size before
  // using it.
  size_t selected_ = 0;
  DomainRows<DomainRow> rows_;
  ContentFields fields_;
};

}  // namespace quorvane_stand_in

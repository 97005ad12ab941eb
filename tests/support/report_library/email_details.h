// The stand-in's e-mail details: a modal window and its content object. RunModal shows it and
// runs its own loop until it closes; the user's close box and Close button ask through
// OnCloseRequested, and only Close closes (raising OnClosed before it returns). The content
// draws the title, icon, status, sender, subject, format, links summary, the column titles and
// the domain rows with their links; it reports links under unknown handles. The content is
// named after its window ("EmailDetails#n.content") and goes with the window's Release.
#pragma once

#include <memory>
#include <vector>

#include "tests/support/report_library/domain_rows.h"
#include "tests/support/report_library/stand_in_window.h"
#include "windows/reports/report_library.h"

namespace quorvane_stand_in {

// Declared ahead because each class needs the other: the content keeps a pointer to its window,
// while the window holds the content by value and so needs that class complete first.
class StandInEmailDetails;

class StandInDetailsContent final : public windows::EmailDetailsContent, public StandInObject {
 public:
  explicit StandInDetailsContent(StandInEmailDetails* owner)
      : StandInObject("EmailDetailsContent"), owner_(owner) {}
  // Gives the address under which callers know the object. With two base classes the StandInObject
  // part can lie at another address, so the cast names the interface part.
  const void* Interface() const override {
    return static_cast<const windows::EmailDetailsContent*>(this);
  }
  std::string Content() override;
  void Draw(Scene* scene) const;
  // The domain of the row the user picked for WHOIS ("" when there is none).
  std::wstring SelectedDomain() const;
  // row is a position in the list, not a handle; false when there is no such row.
  bool Select(size_t row);

  void BAITWARD_REPORT_CALL SetTitle(const wchar_t* text) override;
  void BAITWARD_REPORT_CALL SetIcon(HICON icon) override;
  void BAITWARD_REPORT_CALL SetActionText(const wchar_t* text) override;
  void BAITWARD_REPORT_CALL SetStatus(int32_t category, const wchar_t* text, uint32_t zero1,
                                      uint32_t zero2) override;
  void BAITWARD_REPORT_CALL SetFrom(const wchar_t* text, const wchar_t* label) override;
  void BAITWARD_REPORT_CALL SetSubject(const wchar_t* text, const wchar_t* label) override;
  void BAITWARD_REPORT_CALL SetHelpText(const wchar_t* text) override;
  void BAITWARD_REPORT_CALL SetFormat(const wchar_t* value, const wchar_t* label) override;
  void BAITWARD_REPORT_CALL SetLinksSummary(const wchar_t* format, const wchar_t* label) override;
  void BAITWARD_REPORT_CALL SetRatingButtons(const wchar_t* phishing,
                                             const wchar_t* notPhishing) override;
  void BAITWARD_REPORT_CALL SetColumnTitles(const wchar_t* link, const wchar_t* country,
                                            const wchar_t* location, const wchar_t* text,
                                            const wchar_t* age, const wchar_t* popularity,
                                            const wchar_t* owner,
                                            const wchar_t* invalidDomain) override;
  // The numbers follow the place in this list counted from 0: SetTitle is 0, SetColumnTitles 10,
  // AddLinkRow 24 and AddDomainRow 28. Each placeholder passes on the number in its own name, so
  // the two have to stay equal.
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
  void BAITWARD_REPORT_CALL Reserved21() override { Placeholder(21); }
  void BAITWARD_REPORT_CALL Reserved22() override { Placeholder(22); }
  void BAITWARD_REPORT_CALL Reserved23() override { Placeholder(23); }
  void BAITWARD_REPORT_CALL AddLinkRow(uint32_t domainHandle,
                                       const windows::DetailsLinkRow* row) override;
  void BAITWARD_REPORT_CALL Reserved25() override { Placeholder(25); }
  void BAITWARD_REPORT_CALL Reserved26() override { Placeholder(26); }
  void BAITWARD_REPORT_CALL Reserved27() override { Placeholder(27); }
  uint32_t BAITWARD_REPORT_CALL AddDomainRow(const windows::DetailsDomainRow* row) override;

  HICON Icon() const { return icon_; }
  std::wstring Text(const std::string& key) const { return fields_.Text(key); }

 private:
  // AddLinkRow fills this by position, so the field order matters. formatted is the text of the
  // row as it was passed in, which Content lists.
  struct LinkRow {
    std::wstring url;
    std::wstring text;
    uint32_t danger;
    uint32_t count;
    std::string formatted;
  };
  // DomainRows and DrawRows need the members handle and links under these names: Add sets the
  // handle, and DrawRows walks the links.
  struct DomainRow {
    uint32_t handle;
    bool valid;
    std::wstring name;
    std::wstring ownerName;
    std::wstring ownerAddress;
    std::wstring countryName;
    std::wstring age;
    std::wstring popularity;
    // Shared, so copying a row does not copy the picture; Draw passes on the bare pointer.
    std::shared_ptr<const PngImage> flag;
    std::string formatted;
    std::vector<LinkRow> links;
  };
  void SetTextPair(const char* operation, const wchar_t* text, const wchar_t* label);
  void Changed();

  // Not owned. The window contains this object, so the pointer holds for the content's whole life.
  StandInEmailDetails* owner_;
  HICON icon_ = nullptr;
  int32_t category_ = -1;
  // Index into rows_, 0 even while the list is empty, so it must be checked against the size
  // before use.
  size_t selected_ = 0;
  std::vector<std::wstring> titles_;
  DomainRows<DomainRow> rows_;
  ContentFields fields_;
};

// Ties the modal run, the buttons and the events to the content it contains. The two flags outlast
// single calls: Enable may come before RunModal, and Fire asks whether RunModal is still in
// progress.
class StandInEmailDetails final : public windows::EmailDetailsWindow, public StandInWindow {
 public:
  StandInEmailDetails();
  const void* Interface() const override {
    return static_cast<const windows::EmailDetailsWindow*>(this);
  }
  std::string Content() override;
  bool Fire(const std::string& event, const std::wstring& text, uint32_t value) override;
  // The content's name follows the window's.
  void Named();
  void ContentChanged() { Refresh(); }

  void BAITWARD_REPORT_CALL RunModal() override;
  void BAITWARD_REPORT_CALL Close() override;
  void BAITWARD_REPORT_CALL Enable(bool enable) override;
  void BAITWARD_REPORT_CALL Release() override;
  void BAITWARD_REPORT_CALL Reserved4() override { Placeholder(4); }
  windows::EmailDetailsContent* BAITWARD_REPORT_CALL GetContent() override;
  void BAITWARD_REPORT_CALL SetEventSink(windows::EmailDetailsEvents* sink) override;

 protected:
  void BuildScene(Scene* scene) override;
  void OnButton(const std::string& name) override;
  void OnTarget(const std::string& name) override;
  void OnCloseBox() override;
  // Closes without asking the sink first, unlike the close box.
  void OnQuit() override { CloseAndNotify(); }

 private:
  void CloseAndNotify();
  // The address passed to the sink's events. The cast to the interface has to come before the turn
  // into void*, because a void* made straight from this could differ from the pointer callers
  // hold.
  void* Self() { return static_cast<windows::EmailDetailsWindow*>(this); }

  StandInDetailsContent content_;
  windows::EmailDetailsEvents* sink_ = nullptr;
  // True only from the start of RunModal until its loop has returned.
  bool running_ = false;
  bool enabled_ = true;
};

}  // namespace quorvane_stand_in

// A wrapper of the system's drop-down list (class "COMBOBOX"; WS_CHILD | WS_VISIBLE | WS_BORDER |
// CBS_DROPDOWNLIST added to the caller's style), with one operation per list message. Each
// sends through Window::SendMessage, so without a window every operation gives the result that
// its rules make of 0; AddString and InsertString throw then, as for a list error, since 0
// would name an item that was never added. Painting is the system class's. Used on its
// window's thread.
#pragma once

#include <cstdint>

#include "foundation/base/ref_string.h"
#include "ui/window.h"

namespace ui {

class ComboBox : public Window {
 public:
  ComboBox() = default;
  ~ComboBox() override = default;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  void PreCreate(CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // GetComboBoxInfo; a record that cannot be filled is zeroed. False then.
  bool GetComboBoxInfo(COMBOBOXINFO* info);
  // The new item's index. Throws base::core::Exception when the list refuses it (CB_ERR,
  // CB_ERRSPACE) or there is no window.
  int AddString(const wchar_t* text);
  // As AddString, at index (-1 and below: at the end).
  int InsertString(const wchar_t* text, int index);
  // The count of items left, CB_ERR for a bad index.
  int DeleteString(int index);
  // The first item from index start on that begins with text (exact: that equals it, without
  // regard to case); -1 when none does.
  int FindString(const wchar_t* text, int start, bool exact);
  // Selects the first item from start on that begins with text; its index, or -1.
  int SelectString(const wchar_t* text, int start);
  int GetCount();
  // -1 when nothing is selected.
  int GetCurSel();
  // -1 and below clear the selection.
  int SetCurSel(int index);
  // Characters of the item without terminator; 0 for a bad index.
  int GetTextLength(int index);
  int GetFirstTextLength();
  // Copies item index into buffer of size characters, terminated; returns the characters
  // copied. A buffer shorter than the item gets its first size - 1 characters. A size of 0
  // returns the size needed with the terminator; a negative size, a bad index or an empty item
  // returns 0, and nothing is written for a negative size.
  int GetText(int index, wchar_t* buffer, int size);
  // The whole item text; empty for a bad index or an empty item.
  base::RefStringW GetText(int index);
  using Window::GetText;
  // 0 for a bad index.
  LRESULT GetItemData(int index);
  int SetItemData(int index, LPARAM data);
  int GetItemHeight(int index);
  int SetItemHeight(int index, int height);
  // A rectangle that cannot be had is zeroed; false then.
  bool GetDroppedControlRect(RECT* rect);
  bool GetDroppedState();
  int GetDroppedWidth();
  int SetDroppedWidth(int width);
  // The edit part's selection as start and length; -1 and 0 when it cannot be read.
  void GetEditSel(int* start, int* length);
  // A negative start or length selects to the end (0xFFFF).
  bool SetEditSel(int start, int length);
  bool GetExtendedUI();
  int SetExtendedUI(bool extended);
  int GetHorizontalExtent();
  void SetHorizontalExtent(int extent);
  int GetTopIndex();
  int SetTopIndex(int index);
  // Nothing is sent for a count below 1 (result 0).
  int InitStorage(int count, int bytes);
  // A negative count is sent as 0 (no limit).
  bool LimitText(int count);
  void ResetContent();
  LCID SetLocale(LCID locale);
  bool ShowDropDown(bool show);

 private:
  int Send(UINT msg, WPARAM wParam, LPARAM lParam);
  // CB_ERR (and CB_ERRSPACE) read as 0.
  int SendOrZero(UINT msg, WPARAM wParam, LPARAM lParam);
  // An index of the list, or throws base::core::Exception for a list error.
  int CheckedIndex(LRESULT result);
};

}  // namespace ui

/*
 * Turns list operations into window messages and reshapes the answers. Send passes list errors on
 * as negative numbers, SendOrZero reads them as 0, and CheckedIndex throws when an item could not
 * be added. Item text takes two messages, the length first and then the text, because CB_GETLBTEXT
 * is not told how large the buffer is.
 */
#include "ui/combo_box.h"

#include <cstring>
#include <vector>

#include "foundation/base/exception.h"
#include "ui/native_control.h"

namespace ui {

namespace {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST;
constexpr DWORD kComboBoxInfoSize = 52;  // sizeof(COMBOBOXINFO) on 32-bit Windows
constexpr WORD kSelectionEnd = 0xFFFF;

// Indices below -1 mean "none" or "the end" as -1 does.
WPARAM ClampIndex(int index) { return static_cast<WPARAM>(index < -1 ? -1 : index); }

LPARAM TextParam(const wchar_t* text) { return reinterpret_cast<LPARAM>(text); }

}  // namespace

UI_DEFINE_CLASS_ID(ComboBox)

bool ComboBox::IsKindOf(ClassId id) const {
  return id == StaticClassId() || Window::IsKindOf(id);
}

ClassId ComboBox::GetClassId() const { return StaticClassId(); }

void ComboBox::PreCreate(CreateParams& params) {
  Window::PreCreate(params);
  params.className = L"COMBOBOX";
  // CBS_DROPDOWNLIST is 3, which covers the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2), so the
  // list stays a drop-down list whichever of them the caller asked for.
  params.style |= kStyle;
}

bool ComboBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return NativeControlProc(this, msg, wParam, lParam, result);
}

int ComboBox::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
  return static_cast<int>(SendMessage(msg, wParam, lParam));
}

int ComboBox::SendOrZero(UINT msg, WPARAM wParam, LPARAM lParam) {
  const int result = Send(msg, wParam, lParam);
  // For counts, lengths and sizes, where a caller would otherwise have to tell -1 or -2 from a
  // real value.
  return result == CB_ERR || result == CB_ERRSPACE ? 0 : result;
}

int ComboBox::CheckedIndex(LRESULT result) {
  if (result == CB_ERR || result == CB_ERRSPACE) throw base::core::Exception();
  return static_cast<int>(result);
}

bool ComboBox::GetComboBoxInfo(COMBOBOXINFO* info) {
  std::memset(info, 0, sizeof(*info));
  info->cbSize = kComboBoxInfoSize;
  HWND hwnd = GetHandle();
  if (hwnd != nullptr && IsWindow(hwnd) && ::GetComboBoxInfo(hwnd, info)) return true;
  // Clears cbSize too, so that a failed record is zero throughout.
  std::memset(info, 0, sizeof(*info));
  return false;
}

int ComboBox::AddString(const wchar_t* text) {
  if (!IsWindow(GetHandle())) throw base::core::Exception();
  return CheckedIndex(SendMessage(CB_ADDSTRING, 0, TextParam(text)));
}

int ComboBox::InsertString(const wchar_t* text, int index) {
  if (!IsWindow(GetHandle())) throw base::core::Exception();
  return CheckedIndex(SendMessage(CB_INSERTSTRING, ClampIndex(index), TextParam(text)));
}

int ComboBox::DeleteString(int index) {
  return Send(CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

int ComboBox::FindString(const wchar_t* text, int start, bool exact) {
  // The message starts its search behind the index it is given, hence start - 1: a start of 3
  // sends 2 and tests item 3 first, and 0 sends -1, which searches from the top. A search that
  // reaches the end goes on from the top, so the index found can be below start.
  return Send(exact ? CB_FINDSTRINGEXACT : CB_FINDSTRING, static_cast<WPARAM>(start - 1),
              TextParam(text));
}

int ComboBox::SelectString(const wchar_t* text, int start) {
  return Send(CB_SELECTSTRING, static_cast<WPARAM>(start - 1), TextParam(text));
}

int ComboBox::GetCount() { return SendOrZero(CB_GETCOUNT, 0, 0); }

int ComboBox::GetCurSel() { return Send(CB_GETCURSEL, 0, 0); }

// Clearing the selection with -1 also answers CB_ERR, so that result is no sign of failure there.
int ComboBox::SetCurSel(int index) { return Send(CB_SETCURSEL, ClampIndex(index), 0); }

int ComboBox::GetTextLength(int index) {
  return SendOrZero(CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
}

int ComboBox::GetFirstTextLength() { return GetTextLength(0); }

int ComboBox::GetText(int index, wchar_t* buffer, int size) {
  if (size < 0 || (size > 0 && buffer == nullptr)) return 0;
  // Done before the list is asked, so that the later returns of 0 leave an empty string in the
  // buffer.
  if (size > 0) buffer[0] = 0;
  if (size == 1) return 0;
  const int length = GetTextLength(index);
  if (length < 1) return 0;
  // Only a size query gets here with 0: for a five-character item it returns 6.
  if (size == 0) return length + 1;
  // Strictly greater, because the terminator needs a place: five characters go straight into a
  // buffer of 6, but a buffer of 5 takes the path through the copy below.
  if (size > length) {
    const int copied = Send(CB_GETLBTEXT, static_cast<WPARAM>(index), TextParam(buffer));
    if (copied == CB_ERR) {
      buffer[0] = 0;
      return 0;
    }
    return copied;
  }
  // The item is read whole (the message has no bound) and cut to the caller's buffer.
  std::vector<wchar_t> whole(static_cast<size_t>(length) + 1, 0);
  const int copied = Send(CB_GETLBTEXT, static_cast<WPARAM>(index), TextParam(whole.data()));
  if (copied == CB_ERR || copied < 0) return 0;
  // One place is kept for the terminator: with a size of 3, "Hello" is cut to "He" and 2 is
  // returned. The test against copied keeps the count within what the list really delivered.
  int count = size - 1;
  if (count > copied) count = copied;
  std::memcpy(buffer, whole.data(), static_cast<size_t>(count) * sizeof(wchar_t));
  buffer[count] = 0;
  return count;
}

base::RefStringW ComboBox::GetText(int index) {
  base::RefStringW text;
  const int length = GetTextLength(index);
  if (length < 1) return text;
  wchar_t* buffer = text.GetBuffer(length + 1);
  const int copied = Send(CB_GETLBTEXT, static_cast<WPARAM>(index), TextParam(buffer));
  // An error, or a count beyond the length measured before, is passed on as 0 characters.
  text.ReleaseBuffer(copied < 0 || copied > length ? 0 : copied);
  return text;
}

LRESULT ComboBox::GetItemData(int index) {
  const LRESULT data = SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  // Item data that was stored as -1 looks the same as CB_ERR and also reads as 0.
  return data == CB_ERR ? 0 : data;
}

int ComboBox::SetItemData(int index, LPARAM data) {
  return Send(CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

int ComboBox::GetItemHeight(int index) {
  // An index of -1 asks for the height of the selection field instead of a list item.
  return SendOrZero(CB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0);
}

int ComboBox::SetItemHeight(int index, int height) {
  return Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), static_cast<LPARAM>(height));
}

bool ComboBox::GetDroppedControlRect(RECT* rect) {
  // Success reads differently by system (TRUE, or CB_OKAY, which is 0): a failure is CB_ERR or
  // a rectangle left as it was.
  *rect = RECT{0, 0, 0, 0};
  const bool done = IsWindow(GetHandle()) &&
                    SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)) != CB_ERR &&
                    !IsRectEmpty(rect);
  if (!done) *rect = RECT{0, 0, 0, 0};
  return done;
}

bool ComboBox::GetDroppedState() { return Send(CB_GETDROPPEDSTATE, 0, 0) != 0; }

int ComboBox::GetDroppedWidth() { return SendOrZero(CB_GETDROPPEDWIDTH, 0, 0); }

int ComboBox::SetDroppedWidth(int width) {
  return SendOrZero(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void ComboBox::GetEditSel(int* start, int* length) {
  // Both start at -1, so that a message that writes nothing yields start -1 and length 0. A
  // selection from 2 to 5 yields 2 and 3.
  DWORD first = static_cast<DWORD>(-1);
  DWORD end = static_cast<DWORD>(-1);
  SendMessage(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&end));
  *start = static_cast<int>(first);
  *length = static_cast<int>(end - first);
}

bool ComboBox::SetEditSel(int start, int length) {
  const WORD low = start < 0 ? kSelectionEnd : static_cast<WORD>(start);
  // The message takes an end position, not a length: start 2 and length 3 send 2 and 5. Each
  // position has only 16 bits.
  const WORD high = length < 0 ? kSelectionEnd : static_cast<WORD>(start + length);
  // Compared with TRUE because CB_ERR is nonzero as well.
  return Send(CB_SETEDITSEL, 0, MAKELPARAM(low, high)) == TRUE;
}

bool ComboBox::GetExtendedUI() { return Send(CB_GETEXTENDEDUI, 0, 0) != 0; }

int ComboBox::SetExtendedUI(bool extended) {
  return Send(CB_SETEXTENDEDUI, extended ? TRUE : FALSE, 0);
}

int ComboBox::GetHorizontalExtent() { return Send(CB_GETHORIZONTALEXTENT, 0, 0); }

void ComboBox::SetHorizontalExtent(int extent) {
  SendMessage(CB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
}

int ComboBox::GetTopIndex() { return Send(CB_GETTOPINDEX, 0, 0); }

int ComboBox::SetTopIndex(int index) {
  // Here 0 means success and CB_ERR failure.
  return Send(CB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

int ComboBox::InitStorage(int count, int bytes) {
  if (count < 1) return 0;
  return Send(CB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
}

bool ComboBox::LimitText(int count) {
  return Send(CB_LIMITTEXT, static_cast<WPARAM>(count < 0 ? 0 : count), 0) != 0;
}

void ComboBox::ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }

LCID ComboBox::SetLocale(LCID locale) {
  // The answer is the previous locale; CB_ERR comes back as 0xFFFFFFFF, since LCID is unsigned.
  return static_cast<LCID>(SendMessage(CB_SETLOCALE, static_cast<WPARAM>(locale), 0));
}

bool ComboBox::ShowDropDown(bool show) {
  return Send(CB_SHOWDROPDOWN, show ? TRUE : FALSE, 0) != 0;
}

}  // namespace ui

/*
 * A fixed table maps each subclassed window to the procedure it had before. Install fills a slot,
 * GetSaved and CallSaved read it, and Remove or Forget clears it for reuse. A NULL window marks a
 * free slot.
 */
#include "host/thunderbird/host_window_subclass.h"

namespace host {

namespace {

struct SubclassRecord {
  HWND window;
  WNDPROC saved;
};

SubclassRecord g_records[HostWindowSubclass::kMaxWindows] = {};

SubclassRecord* FindRecord(HWND window) {
  // Without this check a NULL window would match the first free slot.
  if (!window) return nullptr;
  for (SubclassRecord& record : g_records)
    if (record.window == window) return &record;
  return nullptr;
}

}  // namespace

bool HostWindowSubclass::Install(HWND window, WNDPROC procedure) {
  if (!window || !procedure || !IsWindow(window)) return false;
  if (FindRecord(window)) return true;  // our procedure is in its chain already
  SubclassRecord* free = nullptr;
  for (SubclassRecord& record : g_records) {
    if (!record.window) {
      free = &record;
      break;
    }
  }
  if (!free) return false;
  // SetWindowLongPtrW returns 0 on failure but also when the previous value was 0. Clearing the
  // last error first lets the test below tell the two apart.
  SetLastError(0);
  LONG_PTR previous =
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  if (!previous && GetLastError() != 0) return false;
  free->window = window;
  free->saved = reinterpret_cast<WNDPROC>(previous);
  return true;
}

bool HostWindowSubclass::Remove(HWND window, WNDPROC procedure) {
  SubclassRecord* record = FindRecord(window);
  if (!record) return false;
  // A destroyed window has no procedure to restore, so only its record is dropped.
  if (!IsWindow(window)) {
    *record = SubclassRecord{};
    return false;
  }
  // The record stays on this path: CallSaved still needs it to forward messages, and a later
  // Install finds it.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) != procedure)
    return false;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->saved));
  *record = SubclassRecord{};
  return true;
}

void HostWindowSubclass::Forget(HWND window) {
  if (SubclassRecord* record = FindRecord(window)) *record = SubclassRecord{};
}

WNDPROC HostWindowSubclass::GetSaved(HWND window) {
  SubclassRecord* record = FindRecord(window);
  return record ? record->saved : nullptr;
}

LRESULT HostWindowSubclass::CallSaved(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC saved = GetSaved(window);
  if (!saved) return DefWindowProcW(window, message, wParam, lParam);
  return CallWindowProcW(saved, window, message, wParam, lParam);
}

}  // namespace host

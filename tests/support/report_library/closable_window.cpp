/*
 * Keeps one shown flag that showing sets, closing clears and the IsClosed answer inverts; user and
 * caller closes meet in CloseNow.
 */
#include "tests/support/report_library/closable_window.h"

namespace quorvane_stand_in {

void ClosableWindow::ShowNow(const std::wstring& caption) {
  shown_ = true;
  ShowWindowNow(caption);
  SnapshotIfAsked();
}

void ClosableWindow::Raise() {
  RaiseEvent(factory_->Sink(), closed_event_,
             [this](windows::ReportEvents* sink) { RaiseClosed(sink); });
}

void ClosableWindow::CloseNow() {
  if (!shown_) return;
  // Cleared before the event is raised, so a close made from its handler finds nothing to do and
  // raises no second event.
  shown_ = false;
  HideWindowNow();
  Raise();
}

void ClosableWindow::CloseCall() {
  Call("Close", nullptr, [&] { CloseNow(); });
}

bool ClosableWindow::IsClosedCall(uint32_t zero) {
  bool closed = true;
  Call("IsClosed", [&] { return std::to_string(zero); }, [&] { closed = !shown_; });
  return closed;
}

bool ClosableWindow::Fire(const std::string& event, const std::wstring&, uint32_t) {
  if (!shown_ || IsReleased()) return false;
  if (event == closed_event_) {
    // Raises the event alone; the window stays shown, unlike after "close".
    Raise();
  } else if (event == "close") {
    CloseNow();
  } else {
    return false;
  }
  return true;
}

}  // namespace quorvane_stand_in

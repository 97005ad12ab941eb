#include "tests/support/report_library/message_window.h"

namespace quorvane_stand_in {

StandInMessageWindow::StandInMessageWindow(StandInFactory* factory)
    : StandInWindow("MessageWindow", 420, 170), factory_(factory) {}

void StandInMessageWindow::Release() {
  ReleaseCall([this] { DestroyNow(); });
}

void StandInMessageWindow::Show(int32_t kind, const wchar_t* text, const wchar_t* title) {
  Call("Show", [&] { return std::to_string(kind) + " " + Quote(text) + " " + Quote(title); }, [&] {
    CheckText("Show", text);
    CheckText("Show", title, "title");
    kind_ = kind;
    fields_.SetValue("Kind", std::to_string(kind));
    fields_.SetText("Text", text);
    fields_.SetText("Title", title);
    shown_ = true;
    ShowWindowNow(fields_.Text("Title"));
    SnapshotIfAsked();
  });
}

void StandInMessageWindow::CloseAndNotify() {
  if (!shown_) return;
  shown_ = false;
  HideWindowNow();
  RaiseEvent(factory_->Sink(), "OnMessageClosed",
             [this](windows::ReportEvents* sink) { sink->OnMessageClosed(Self()); });
}

void StandInMessageWindow::Close() {
  Call("Close", nullptr, [&] { CloseAndNotify(); });
}

bool StandInMessageWindow::IsClosed(uint32_t zero) {
  bool closed = true;
  Call("IsClosed", [&] { return std::to_string(zero); }, [&] { closed = !shown_; });
  return closed;
}

bool StandInMessageWindow::Fire(const std::string& event, const std::wstring&, uint32_t) {
  if (!shown_ || IsReleased()) return false;
  if (event == "OnMessageClosed") {
    RaiseEvent(factory_->Sink(), event,
               [this](windows::ReportEvents* sink) { sink->OnMessageClosed(Self()); });
  } else if (event == "close") {
    CloseAndNotify();
  } else {
    return false;
  }
  return true;
}

void StandInMessageWindow::OnButton(const std::string& name) {
  if (name == "ok") CloseAndNotify();
}

std::string StandInMessageWindow::Content() {
  return std::string("shown: ") + (shown_ ? "1" : "0") + "\n" + fields_.Lines();
}

void StandInMessageWindow::BuildScene(Scene* scene) {
  const wchar_t* icon = kind_ == 1 ? IDI_WARNING : kind_ == 2 ? IDI_APPLICATION : IDI_INFORMATION;
  scene->AddIcon(16, 16, 32, LoadIconW(nullptr, icon));
  scene->AddBlock(64, 18, 340, 100, fields_.Text("Text"));
  scene->AddButton("ok", L"OK", 300, 128, 104, 28);
}

}  // namespace quorvane_stand_in

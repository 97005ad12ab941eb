#include "tests/support/report_library/whois_window.h"

namespace quorvane_stand_in {

void StandInWhoisWindow::SetText(const char* operation, const wchar_t* text) {
  Call(operation, [&] { return Quote(text); }, [&] {
    CheckText(operation, text);
    // Skipping three characters drops "Set": "SetHeading" is stored as "Heading", the name
    // BuildScene reads.
    fields_.SetText(operation + 3, text);
    Refresh();
  });
}

void StandInWhoisWindow::SetPair(const char* operation, const wchar_t* text, const wchar_t* tip) {
  Call(operation, [&] { return Quote(text) + " " + Quote(tip); }, [&] {
    CheckText(operation, text);
    CheckText(operation, tip, "tip");
    // "SetHelp" fills "HelpText" and "HelpTip"; BuildScene takes the first as the button's label.
    fields_.SetText(std::string(operation + 3) + "Text", text);
    fields_.SetText(std::string(operation + 3) + "Tip", tip);
    Refresh();
  });
}

void StandInWhoisWindow::SetIcon(HICON icon) {
  Call("SetIcon", [&] { return std::string(icon ? "icon" : "null"); }, [&] {
    icon_ = icon;
    fields_.SetValue("Icon", icon ? "set" : "null");
    // Qualified, because a plain SetIcon would call this override again without end.
    StandInWindow::SetIcon(icon);
    Refresh();
  });
}

void StandInWhoisWindow::SetEventSink(windows::WhoisEvents* sink) {
  Call("SetEventSink", [&] { return std::string(sink ? "sink" : "null"); }, [&] { sink_ = sink; });
}

void StandInWhoisWindow::RunModal() {
  Call("RunModal", nullptr, [&] {
    running_ = true;
    const std::wstring title = fields_.Text("Title");
    ShowWindowNow(title.empty() ? L"WHOIS" : title);
    // The icon may have been set before the window was shown, so the stored one is applied now.
    StandInWindow::SetIcon(icon_);
    SnapshotIfAsked();
    RunModalLoop();
    running_ = false;
  });
}

void StandInWhoisWindow::CloseAndNotify() {
  // A window that is not on screen raises no OnClosed.
  if (!IsOnScreen()) return;
  HideWindowNow();
  RaiseEvent(sink_, "OnClosed", [this](windows::WhoisEvents* sink) { sink->OnClosed(Self()); });
}

void StandInWhoisWindow::Close() {
  Call("Close", nullptr, [&] { CloseAndNotify(); });
}

void StandInWhoisWindow::Release() {
  ReleaseCall([this] { DestroyNow(); });
}

void StandInWhoisWindow::OnCloseBox() {
  // Without a sink nobody could answer the request by calling Close, so the window closes itself.
  if (sink_ == nullptr) {
    CloseAndNotify();
    return;
  }
  RaiseEvent(sink_, "OnCloseRequested",
             [this](windows::WhoisEvents* sink) { sink->OnCloseRequested(Self()); });
}

void StandInWhoisWindow::OnButton(const std::string& name) {
  if (name == "ok") {
    OnCloseBox();
  } else if (name == "help") {
    RaiseEvent(sink_, "OnHelp", [this](windows::WhoisEvents* sink) { sink->OnHelp(Self()); });
  }
}

bool StandInWhoisWindow::Fire(const std::string& event, const std::wstring&, uint32_t) {
  // False tells the caller that no event was raised; events go out only while RunModal is under
  // way.
  if (!running_ || IsReleased()) return false;
  if (event == "OnClosed") {
    RaiseEvent(sink_, event, [this](windows::WhoisEvents* s) { s->OnClosed(Self()); });
  } else if (event == "OnHelp") {
    RaiseEvent(sink_, event, [this](windows::WhoisEvents* s) { s->OnHelp(Self()); });
  } else if (event == "OnCloseRequested") {
    RaiseEvent(sink_, event, [this](windows::WhoisEvents* s) { s->OnCloseRequested(Self()); });
  } else {
    return false;
  }
  return true;
}

std::string StandInWhoisWindow::Content() {
  return std::string("running: ") + (running_ ? "1" : "0") + "\n" + fields_.Lines();
}

void StandInWhoisWindow::BuildScene(Scene* scene) {
  using Font = Scene::Font;
  scene->AddIcon(16, 12, 32, icon_);
  scene->AddLine(56, 14, 520, 28, fields_.Text("Heading"), Font::kHeading);
  scene->AddBlock(16, 52, 568, 50, fields_.Text("Explanation"), Font::kNormal, kQuietInk);
  scene->AddLine(16, 106, 568, 20, fields_.Text("Domain"), Font::kBold);
  scene->AddFill(16, 130, 568, 332, RGB(160, 160, 160));
  // Lies one pixel inside the fill before it (17 = 16 + 1, 566 = 568 - 2), which leaves a thin
  // grey frame round the WHOIS text.
  scene->AddFill(17, 131, 566, 330, RGB(248, 248, 248));
  scene->AddBlock(22, 134, 556, 324, fields_.Text("WhoisText"));
  scene->AddButton("help", fields_.Text("HelpText"), 16, 476, 110, 28);
  scene->AddButton("ok", fields_.Text("OkText"), 474, 476, 110, 28);
}

}  // namespace quorvane_stand_in

/*
 * Keeps the latest kind, title and text of a message box and draws them with an icon and one
 * button. Show stores all three before it calls ShowNow, which takes its caption from the stored
 * title, and BuildScene later reads the stored kind and text.
 */
#include "tests/support/report_library/message_window.h"

namespace quorvane_stand_in {

StandInMessageWindow::StandInMessageWindow(StandInFactory* factory)
    : ClosableWindow("MessageWindow", 420, 170, factory, "OnMessageClosed") {}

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
    ShowNow(fields_.Text("Title"));
  });
}

void StandInMessageWindow::OnButton(const std::string& name) {
  // The name must match the one BuildScene gives its button.
  if (name == "ok") CloseNow();
}

std::string StandInMessageWindow::Content() {
  return ShownLine() + fields_.Lines();
}

void StandInMessageWindow::BuildScene(Scene* scene) {
  // Kinds other than 1 and 2, including the initial 0, get the information icon.
  const wchar_t* icon = kind_ == 1 ? IDI_WARNING : kind_ == 2 ? IDI_APPLICATION : IDI_INFORMATION;
  scene->AddIcon(16, 16, 32, LoadIconW(nullptr, icon));
  scene->AddBlock(64, 18, 340, 100, fields_.Text("Text"));
  scene->AddButton("ok", L"OK", 300, 128, 104, 28);
}

}  // namespace quorvane_stand_in

// The logo at the right end of the progress control: a toolkit window of the class
// "Baitward.OutlookAddin.ImageButton" that shows one image centred and, when clicked, closes
// the report windows, disables the mail client's main window, runs the About window modally
// over it and enables the main window again (the plug-in core's window through host_access.h;
// without a core nothing is closed, disabled or enabled).
//
// The class is registered with the component's module (and noted for the shut-down's
// unregistration); its PreCreate takes no position or size from the layout: the owner places
// the button, and SetImage sizes it to the image. Used on its window's thread; the image is
// shared by reference.
#pragma once

#include "ui/image.h"
#include "ui/window.h"

namespace windows {

class ImageButton : public ui::Window {
 public:
  static constexpr wchar_t kClassName[] = L"Baitward.OutlookAddin.ImageButton";

  ImageButton();
  ~ImageButton() override;

  // Stores the image, sets the element's size to it and repaints an existing window.
  void SetImage(const ui::Image& image);
  const ui::Image& GetImage() const { return image_; }

  void PreCreate(ui::CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void OnPaintMessage();
  void OnClick();

  ui::Image image_;
};

}  // namespace windows

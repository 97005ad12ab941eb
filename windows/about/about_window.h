// The About window: a borderless 300 x 230 popup owned by the mail client's main window, with a
// gradient band holding the logo and the product's title image, the product name, version and
// a third line, a link to the product's web site, the credits in an order shuffled on each
// opening, a close button and an OK button. Its texts and images are read language-neutrally
// from the component's module (the system's resource fallback picks the language).
//
// ShowAboutModal runs it on the calling (user-interface) thread in its own loop until it is
// closed (close or OK button, Enter, Escape, the system's close); every failure inside ends it
// quietly. Closing enables the main window again (through host_access.h; nothing without a
// core). The window owns its three fonts (deleted once, at WM_NCDESTROY or with the object).
#pragma once

#include "foundation/base/ref_string.h"
#include "foundation/base/scoped_handle.h"
#include "ui/image.h"
#include "ui/link_label.h"
#include "ui/push_button.h"
#include "ui/state_image_button.h"
#include "ui/window.h"

namespace windows {

class AboutWindow : public ui::Window {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 230;
  static constexpr int kDeveloperCount = 4;
  static constexpr int kDesignerCount = 1;

  AboutWindow();
  ~AboutWindow() override;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ui::ClassId id) const override;
  ui::ClassId GetClassId() const override;
  void Paint(HDC hdc, const RECT* clip) override;
  void PreCreate(ui::CreateParams& params) override;
  bool OnCreate(const ui::CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // The lines as the window draws them.
  const base::RefStringW& GetProductName() const { return product_name_; }
  base::RefStringW GetVersionLine() const;
  const base::RefStringW& GetThirdLine() const { return third_line_; }
  base::RefStringW GetDeveloperLine() const;
  base::RefStringW GetDesignLine() const;
  ui::StateImageButton& GetCloseButton() { return close_button_; }
  ui::LinkLabel& GetLink() { return link_; }
  ui::PushButton& GetOkButton() { return ok_button_; }

  // The address the link opens: the web site's home page.
  static const wchar_t* HomePageAddress();

 private:
  void OnCloseClicked(void* sender, ui::EventArgs* args);
  void OnLinkClicked(void* sender, ui::EventArgs* args);
  void DeleteFonts();

  base::ScopedFont normal_font_;
  base::ScopedFont bold_font_;
  base::ScopedFont underlined_font_;
  ui::Image logo_;
  ui::Image title_;
  base::RefStringW product_name_;
  base::RefStringW version_format_;
  base::RefStringW version_;
  base::RefStringW third_line_;
  base::RefStringW developer_label_;
  base::RefStringW design_label_;
  ui::StateImageButton close_button_;
  ui::LinkLabel link_;
  ui::PushButton ok_button_;
  int developer_order_[kDeveloperCount];
  int designer_order_[kDesignerCount];
};

// Runs the About window over owner (may be NULL) until it is closed. Never throws.
void ShowAboutModal(HWND owner);

}  // namespace windows

// The settings window: the user-interface language, whether the status report opens every
// time a mail is selected or only once, and the proxy server with optional authentication. OK
// (or Enter in the window) copies the controls into the settings object and saves them; a
// language change takes effect at once through the settings object's hook. Cancel, Escape and
// the caption's close box close it without saving. The texts come from the component's module
// in the language of the settings, the language names language-neutrally. The three
// explanations wrap onto as many lines as their language needs (at least the lines the layout
// gives them); the window grows by what that adds, so nothing below is pushed under the buttons.
//
// ShowSettingsModal runs it on the calling (user-interface) thread in its own loop until it is
// closed; every failure inside ends it quietly. The caller disables the mail client's main
// window around it; closing the window enables it again (host_access.h; nothing without a
// core).
//
// The window owns its five fonts: made in OnCreate, deleted once (at WM_NCDESTROY, or by the
// destructor when the window never got that far) and their handles cleared, so that a handle
// value the system hands out again later is never deleted a second time. The class is
// registered with the component's module and noted for the shut-down's unregistration.
#pragma once

#include "foundation/base/scoped_handle.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/link_label.h"
#include "ui/push_button.h"
#include "ui/radio_button.h"
#include "ui/static_control.h"
#include "ui/window.h"

namespace windows {

class SettingsWindow : public ui::Window {
 public:
  static constexpr wchar_t kClassName[] = L"Baitward.OutlookAddin.SettingsWindow";
  static constexpr int kClientWidth = 432;
  static constexpr int kClientHeight = 496;

  // Longest texts of the fields, in characters.
  static constexpr int kMaxHostLength = 128;
  static constexpr int kMaxPortLength = 5;
  static constexpr int kMaxUserLength = 64;
  static constexpr int kMaxPasswordLength = 64;

  SettingsWindow();
  ~SettingsWindow() override;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ui::ClassId id) const override;
  ui::ClassId GetClassId() const override;
  void PreCreate(ui::CreateParams& params) override;
  bool OnCreate(const ui::CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Copies the controls into the settings and saves them. Throws what the settings throw.
  void Apply();

  // The controls, for the window's checks.
  ui::ComboBox& GetLanguageList() { return language_list_; }
  ui::RadioButton& GetEveryTimeChoice() { return every_time_; }
  ui::RadioButton& GetOnlyOnceChoice() { return only_once_; }
  ui::Edit& GetHostField() { return host_field_; }
  ui::Edit& GetPortField() { return port_field_; }
  ui::CheckBox& GetAuthenticationChoice() { return authentication_; }
  ui::Edit& GetUserField() { return user_field_; }
  ui::Edit& GetPasswordField() { return password_field_; }
  ui::LinkLabel& GetHelpLink() { return help_link_; }
  ui::PushButton& GetOkButton() { return ok_button_; }
  ui::PushButton& GetCancelButton() { return cancel_button_; }
  // The five fonts while the window owns them (title, heading, link, normal, button).
  HFONT GetFont(int index) const { return fonts_[index].Get(); }
  static constexpr int kFontCount = 5;

 private:
  enum FontIndex { kTitleFont, kHeadingFont, kLinkFont, kNormalFont, kButtonFont };

  void CreateFonts();
  void DeleteFonts();
  // Creates the controls from the top down; the height the wrapped explanations took beyond
  // the lines the layout gives them.
  int PlaceControls();
  // The controls' texts, set before they are placed (the explanations' heights follow them).
  void FillTexts();
  void FillLanguageList();
  void FillValues();
  void EnableAuthenticationFields();
  void OnPaintMessage();
  void OnHelpClicked(void* sender, ui::EventArgs* args);
  void OnOkClicked(void* sender, ui::EventArgs* args);
  void OnCancelClicked(void* sender, ui::EventArgs* args);

  base::ScopedFont fonts_[kFontCount];
  ui::Image band_image_;
  ui::Image settings_image_;
  ui::Static title_;
  ui::Static language_heading_;
  ui::ComboBox language_list_;
  ui::Static status_heading_;
  ui::Static status_explanation_;
  ui::RadioButton every_time_;
  ui::RadioButton only_once_;
  ui::Static status_hint_;
  ui::Static proxy_heading_;
  ui::Static proxy_explanation_;
  ui::Static host_label_;
  ui::Edit host_field_;
  ui::Static port_label_;
  ui::Edit port_field_;
  ui::CheckBox authentication_;
  ui::Static user_label_;
  ui::Edit user_field_;
  ui::Static password_label_;
  ui::Edit password_field_;
  ui::LinkLabel help_link_;
  ui::PushButton ok_button_;
  ui::PushButton cancel_button_;
  int title_y_;
};

// Runs the settings window until it is closed. Never throws.
void ShowSettingsModal();

}  // namespace windows

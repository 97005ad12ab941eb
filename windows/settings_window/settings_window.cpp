/*
 * Shows the settings in a modal window and saves them on OK. ShowSettingsModal creates the window,
 * PreCreate sizes and centres it, and OnCreate makes fonts, texts, controls and values in a fixed
 * order, since later steps measure or fill what earlier ones made. The global settings are read
 * while the window is created and written only by Apply, so Cancel, which just sends WM_CLOSE,
 * changes nothing. WindowProc handles colours, painting, the authentication box, Enter and Escape,
 * and wakes the modal loop once the window is destroyed.
 */
#include "windows/settings_window/settings_window.h"

#include <memory>
#include <string>

#include "foundation/base/module_path.h"
#include "foundation/base/resource_module.h"
#include "foundation/base/win32_error.h"
#include "foundation/settings/settings.h"
#include "resources/image_ids.h"
#include "resources/string_ids.h"
#include "ui/control_state.h"
#include "ui/delegate.h"
#include "ui/member_event_handler.h"
#include "ui/window_class.h"
#include "windows/about/host_access.h"
#include "windows/about/modal_loop.h"
#include "windows/about/paint_scope.h"
#include "windows/about/ui_font.h"
#include "windows/about/window_classes.h"
#include "windows/reports/open_help.h"
#include "windows/settings_window/trim_whitespace.h"

namespace windows {

namespace {

// PreCreate passes the same two style values to the frame calculation and to the window. They must
// agree, or the client area would not come out at the intended size.
constexpr uint32_t kStyle = WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
constexpr uint32_t kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
// The window's size when the frame for the client area cannot be worked out.
constexpr int kFallbackWidth = 432;
constexpr int kFallbackHeight = 576;

constexpr uint32_t kHostStyle = ES_AUTOHSCROLL | ES_LOWERCASE;
// ES_NUMBER stops other characters from being typed but not from being pasted, so PortValue still
// checks each character.
constexpr uint32_t kPortStyle = ES_AUTOHSCROLL | ES_NUMBER;
constexpr uint32_t kUserStyle = ES_AUTOHSCROLL;
constexpr uint32_t kPasswordStyle = ES_AUTOHSCROLL | ES_PASSWORD;

// Port texts this long or longer are taken as no port.
constexpr int kPortTextLimit = 6;

constexpr COLORREF kControlTextColour = 0x535353;
// A COLORREF is 0x00BBGGRR, so this is red 0x1A, green 0, blue 0x42.
constexpr COLORREF kLinkColour = 0x42001A;

constexpr int kLeft = 74;
constexpr int kIndentedLeft = 92;
constexpr int kTextWidth = 320;  // the explanations' and choices' width
constexpr int kOkWidth = 74;
constexpr int kCancelWidth = 94;
constexpr int kButtonHeight = 25;
constexpr int kButtonMargin = 24;

// The descriptor is built on the first call and then shared by all later windows, so icon and
// cursor are loaded once.
const ui::WindowClass& SettingsWindowClass() {
  static const ui::WindowClass descriptor(
      SettingsWindow::kClassName, 0, LoadIconW(base::GetComponentModule(), MAKEINTRESOURCEW(IDI_WINDOW)),
      LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr, base::GetComponentModule());
  return descriptor;
}

// Creates control as a child of parent with its font; the height it really got.
int Place(ui::Window* parent, ui::Window& control, HFONT font, int x, int y, int w, int h) {
  // Returning the real height lets PlaceControls stack the next control below what was created,
  // even where that differs from the height asked for.
  control.SetFont(font, false);
  control.CreateChild(parent, x, y, w, h);
  return control.GetSize().cy;
}

int PlaceField(ui::Window* parent, ui::Edit& field, HFONT font, uint32_t style, int limit, int x,
               int y, int w, int h) {
  field.SetFont(font, false);
  field.Create(style, WS_EX_CLIENTEDGE, parent, x, y, w, h);
  field.SetLimitText(limit);
  return field.GetSize().cy;
}

// The height a wrapping text needs at width with font, as the static control draws it; at least
// the height the layout gives it. The given height when the DC cannot measure.
int WrappedHeight(HDC dc, HFONT font, const base::RefStringW& text, int width, int given) {
  if (dc == nullptr || text.GetLength() == 0) return given;
  base::ScopedSelectObject selected(dc, font);
  if (!selected.Selected()) return given;
  // DT_CALCRECT draws nothing: it keeps the width, breaks the lines within it and moves the bottom
  // edge to fit. With the top at 0, bottom is then the height needed.
  RECT needed = {0, 0, width, 0};
  if (DrawTextW(dc, text.GetString(), text.GetLength(), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX) == 0) {
    return given;
  }
  return needed.bottom > given ? needed.bottom : given;
}

bool IsChecked(ui::Window& button) { return button.SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(ui::Window& button, bool checked) {
  button.SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The decimal value of the text's leading digits (none: 0), kept to 16 bits as the settings
// store the port.
uint16_t PortValue(const base::RefStringW& text) {
  uint32_t value = 0;
  const wchar_t* chars = text.GetString();
  // Stops at the first character that is not a digit: "80a1" gives 80, and "a80" gives 0.
  for (int i = 0; i < text.GetLength() && chars[i] >= L'0' && chars[i] <= L'9'; ++i)
    value = value * 10 + static_cast<uint32_t>(chars[i] - L'0');
  return static_cast<uint16_t>(value);
}

}  // namespace

UI_DEFINE_CLASS_ID(SettingsWindow)

SettingsWindow::SettingsWindow() : title_y_(0) {}

// After a normal close the window is already gone and only the fonts are left to reset. When
// creation or the modal loop throws, the window may still exist and is destroyed here, before the
// control objects it contains.
SettingsWindow::~SettingsWindow() {
  // The controls' windows go before the fonts they use.
  HWND handle = GetHandle();
  if (handle != nullptr && IsWindow(handle)) DestroyWindow(handle);
  DeleteFonts();
}

bool SettingsWindow::IsKindOf(ui::ClassId id) const {
  return id == StaticClassId() || ui::Window::IsKindOf(id);
}

ui::ClassId SettingsWindow::GetClassId() const { return StaticClassId(); }

// The base class runs first, so the styles, size and position set after it are the ones that
// count. They also replace the default position and size that ShowSettingsModal passes.
void SettingsWindow::PreCreate(ui::CreateParams& params) {
  const ui::WindowClass& own = SettingsWindowClass();
  own.Register();
  NoteWindowClass(own.GetName(), own.GetInstance());
  params.className = own.GetName();
  params.instance = own.GetInstance();
  ui::Window::PreCreate(params);
  params.style = kStyle;
  params.exStyle = kExStyle;
  RECT work;
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) throw base::win32::Error();
  // Starts from the wanted client area and lets Windows add caption and borders. The left and top
  // edges turn negative, so the window's size is the difference of the edges, not right and bottom
  // alone.
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  if (AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle)) {
    params.cx = frame.right - frame.left;
    params.cy = frame.bottom - frame.top;
  } else {
    params.cx = kFallbackWidth;
    params.cy = kFallbackHeight;
  }
  // Centres in the work area, which leaves out the taskbar. With a work area from 0 to 1920 and a
  // width of 432, x is (1920 - 432) / 2 = 744.
  params.x = work.left + (work.right - work.left - params.cx) / 2;
  params.y = work.top + (work.bottom - work.top - params.cy) / 2;
}

void SettingsWindow::CreateFonts() {
  struct FontSpec {
    int points;
    bool bold;
    bool underline;
  };
  // Rows are matched to the font indexes by position, so a new font needs its row at the same
  // place as its index. The third row is the only underlined one.
  static const FontSpec kFonts[kFontCount] = {
      {9, true, false}, {8, true, false}, {8, false, true}, {8, false, false}, {8, true, false}};
  for (int i = 0; i < kFontCount; ++i) {
    // A font that already exists is kept, so a second call makes only the missing ones.
    if (!fonts_[i]) fonts_[i].Reset(CreateUiFont(kFonts[i].points, kFonts[i].bold, kFonts[i].underline));
  }
}

void SettingsWindow::DeleteFonts() {
  for (base::ScopedFont& font : fonts_) font.Reset();
}

// The order matters: PlaceControls measures the texts with the fonts, so both must be there first,
// and the list and values are sent as messages to control windows that PlaceControls has created.
bool SettingsWindow::OnCreate(const ui::CreateParams& params) {
  if (!ui::Window::OnCreate(params)) return false;
  CreateFonts();
  FillTexts();
  const int extraHeight = PlaceControls();
  FillLanguageList();
  FillValues();
  // Explanations that need more lines than the layout gives them push the controls below
  // down: the window grows by as much (staying centred), so the buttons keep their place at
  // the bottom and overlap nothing.
  if (extraHeight > 0) {
    RECT frame;
    ::GetWindowRect(GetHandle(), &frame);
    // Half of the growth goes above and half below: for 26 extra pixels the top moves up 13 and
    // the height grows by 26.
    SetWindowPos(GetHandle(), nullptr, frame.left, frame.top - extraHeight / 2,
                 frame.right - frame.left, frame.bottom - frame.top + extraHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  const base::ResourceModule resources(base::GetComponentModule(),
                                       base::GlobalSettings().GetLanguageEntry()->langId);
  // Read only after the window may have grown, because the buttons are placed from the bottom edge
  // and the link from the right.
  RECT client;
  ::GetClientRect(GetHandle(), &client);
  help_link_.SetClick(ui::Delegate(
      new ui::MemberEventHandler<SettingsWindow>(this, &SettingsWindow::OnHelpClicked)));
  // The link keeps a font and a colour for each control state; setting them all alike keeps its
  // look from changing with the state.
  for (int state = 0; state < ui::kControlStateCount; ++state) {
    help_link_.SetFont(state, fonts_[kLinkFont].Get());
    help_link_.SetTextColor(state, kLinkColour);
  }
  help_link_.SetImage(resources.LoadImage(IDB_HELP));
  help_link_.SetText(resources.GetString(IDS_SETTINGS_HELP));
  // Needs font, image and text set before it, and the position below needs the width it works out.
  help_link_.SizeToContent();
  help_link_.CreateChild(this, client.right - help_link_.GetSize().cx - 32, title_y_,
                         CW_USEDEFAULT, CW_USEDEFAULT);

  ok_button_.SetClick(ui::Delegate(
      new ui::MemberEventHandler<SettingsWindow>(this, &SettingsWindow::OnOkClicked)));
  ok_button_.SetFont(fonts_[kButtonFont].Get());
  ok_button_.SetText(resources.GetString(IDS_SETTINGS_OK));
  cancel_button_.SetClick(ui::Delegate(
      new ui::MemberEventHandler<SettingsWindow>(this, &SettingsWindow::OnCancelClicked)));
  cancel_button_.SetFont(fonts_[kButtonFont].Get());
  cancel_button_.SetText(resources.GetString(IDS_SETTINGS_CANCEL));
  // Laid out from the right edge: in a client area 400 wide, Cancel starts at 400 - 94 - 24 = 282
  // and OK at 282 - 74 - 4 = 204.
  const int cancelX = client.right - kCancelWidth - kButtonMargin;
  const int buttonY = client.bottom - kButtonHeight - kButtonMargin;
  cancel_button_.CreateChild(this, cancelX, buttonY, kCancelWidth, kButtonHeight);
  ok_button_.CreateChild(this, cancelX - kOkWidth - 4, buttonY, kOkWidth, kButtonHeight);

  // Setting the check box by message in FillValues sends no click notification, so the two fields
  // must be brought in line with it once here.
  EnableAuthenticationFields();
  return true;
}

// Stacks the controls from top to bottom, with y as the running position, and returns how many
// pixels the wrapped explanations need beyond the layout. OnCreate grows the window by that
// amount.
int SettingsWindow::PlaceControls() {
  // These heights stand in for any font that cannot be measured.
  int titleHeight = 14, headingHeight = 13, normalHeight = 13;
  base::ScopedWindowDC dc(GetHandle());
  if (dc) {
    TEXTMETRICW metrics;
    int* const heights[] = {&titleHeight, &headingHeight, &normalHeight};
    const HFONT fonts[] = {fonts_[kTitleFont].Get(), fonts_[kHeadingFont].Get(),
                           fonts_[kNormalFont].Get()};
    for (int i = 0; i < 3; ++i) {
      base::ScopedSelectObject selected(dc.Get(), fonts[i]);
      if (selected.Selected() && GetTextMetricsW(dc.Get(), &metrics)) *heights[i] = metrics.tmHeight;
    }
  }
  const HFONT heading = fonts_[kHeadingFont].Get();
  const HFONT normal = fonts_[kNormalFont].Get();
  const int line = normalHeight + 8;
  // The explanations wrap: each gets the lines its text needs in this language, at least the
  // lines the layout gives it.
  int extraHeight = 0;
  // Reads the text from the control before its window exists, which works because FillTexts has
  // already set it. With a 13 pixel font, three lines give 39; a text needing four takes 52 and
  // adds 13 to extraHeight.
  auto wrapped = [&](ui::Static& control, int lines) {
    const int given = lines * normalHeight;
    const int height = WrappedHeight(dc.Get(), normal, control.GetText(), kTextWidth, given);
    extraHeight += height - given;
    return height;
  };

  // Centres the title beside the 32 pixel high images that OnPaintMessage draws from y 24: a title
  // 14 high starts at 9 + 24 = 33. The help link uses the same y through title_y_.
  int y = (32 - titleHeight) / 2 + 24;
  title_y_ = y;
  Place(this, title_, fonts_[kTitleFont].Get(), kLeft, y, 280, titleHeight);
  y = 62;
  y += Place(this, language_heading_, heading, kLeft, y, 280, headingHeight) + 6;
  // Asks for eight lines, but y moves on only by the height the control reports.
  y += Place(this, language_list_, normal, kLeft, y, 140, 8 * line) + 14;
  y += Place(this, status_heading_, heading, kLeft, y, 280, headingHeight) + 6;
  y += Place(this, status_explanation_, normal, kLeft, y, kTextWidth,
             wrapped(status_explanation_, 1)) + 4;
  y += Place(this, every_time_, normal, kLeft, y, kTextWidth, normalHeight) + 4;
  y += Place(this, only_once_, normal, kLeft, y, kTextWidth, normalHeight) + 4;
  y += Place(this, status_hint_, normal, kIndentedLeft, y, kTextWidth, wrapped(status_hint_, 2)) +
       14;
  y += Place(this, proxy_heading_, heading, kLeft, y, 280, headingHeight) + 6;
  y += Place(this, proxy_explanation_, normal, kLeft, y, kTextWidth,
             wrapped(proxy_explanation_, 3)) + 6;
  const int hostLabelHeight = Place(this, host_label_, normal, kLeft, y, 140, normalHeight);
  const int hostFieldHeight = PlaceField(this, host_field_, normal, kHostStyle, kMaxHostLength,
                                         kLeft, y + hostLabelHeight + 2, 140, line);
  // Host and port stand side by side, so the port starts after the host field's real width, and y
  // moves past the pair only once, by the height of the host field.
  const int portLeft = kLeft + host_field_.GetSize().cx + 4;
  Place(this, port_label_, normal, portLeft, y, kTextWidth, normalHeight);
  y += hostLabelHeight + 2;
  PlaceField(this, port_field_, normal, kPortStyle, kMaxPortLength, portLeft, y, 40, line);
  y += hostFieldHeight + 8;
  y += Place(this, authentication_, normal, kLeft, y, kTextWidth, normalHeight) + 6;
  y += Place(this, user_label_, normal, kIndentedLeft, y, kTextWidth, normalHeight) + 2;
  y += PlaceField(this, user_field_, normal, kUserStyle, kMaxUserLength, kIndentedLeft, y, 140,
                  line) + 2;
  y += Place(this, password_label_, normal, kIndentedLeft, y, kTextWidth, normalHeight) + 2;
  PlaceField(this, password_field_, normal, kPasswordStyle, kMaxPasswordLength, kIndentedLeft, y,
             140, line);
  return extraHeight;
}

// Must run before PlaceControls, which measures the explanations. The first entry sets the
// window's own caption, with the same text as the title inside it.
void SettingsWindow::FillTexts() {
  base::Settings& settings = base::GlobalSettings();
  const base::ResourceModule resources(base::GetComponentModule(),
                                       settings.GetLanguageEntry()->langId);
  band_image_ = resources.LoadImage(IDB_SETTINGS_BAND);
  settings_image_ = resources.LoadImage(IDB_SETTINGS);
  struct Text {
    ui::Window* control;
    uint32_t id;
  };
  const Text texts[] = {
      {this, IDS_SETTINGS_TITLE},
      {&title_, IDS_SETTINGS_TITLE},
      {&language_heading_, IDS_SETTINGS_LANGUAGE},
      {&status_heading_, IDS_SETTINGS_STATUS_REPORT},
      {&status_explanation_, IDS_SETTINGS_STATUS_REPORT_INFO},
      {&every_time_, IDS_SETTINGS_SHOW_ALWAYS},
      {&only_once_, IDS_SETTINGS_SHOW_ONCE},
      {&status_hint_, IDS_SETTINGS_STATUS_BUTTON_HINT},
      {&proxy_heading_, IDS_SETTINGS_PROXY},
      {&proxy_explanation_, IDS_SETTINGS_PROXY_INFO},
      {&host_label_, IDS_SETTINGS_HOST},
      {&port_label_, IDS_SETTINGS_PORT},
      {&authentication_, IDS_SETTINGS_AUTHENTICATION},
      {&user_label_, IDS_SETTINGS_USER},
      {&password_label_, IDS_SETTINGS_PASSWORD},
  };
  for (const Text& text : texts) text.control->SetText(resources.GetString(text.id).GetString());
}

void SettingsWindow::FillLanguageList() {
  base::Settings& settings = base::GlobalSettings();
  // The names of the languages are looked up with language id 0, not with the current language as
  // the other texts are.
  const base::ResourceModule neutral(base::GetComponentModule(), 0);
  const uint32_t currentName = settings.GetLanguageEntry()->nameId;
  int selection = -1;
  for (int row = 1; row <= 2; ++row) {
    const base::LanguageEntry* entry = settings.GetLanguageTableEntry(row);
    if (entry == nullptr) continue;
    language_list_.AddString(neutral.GetString(entry->nameId).GetString());
    // List positions count from 0 and table rows from 1. Apply adds the 1 back, so row 2 is shown
    // as position 1 and saved as language 2.
    if (selection < 0 && entry->nameId == currentName) selection = row - 1;
  }
  // Without a match this is -1, which selects nothing; Apply then saves the default language.
  language_list_.SetCurSel(selection);
}

void SettingsWindow::FillValues() {
  base::Settings& settings = base::GlobalSettings();
  const bool always = settings.GetLinkPanelDisplayAlways();
  SetChecked(every_time_, always);
  SetChecked(only_once_, !always);
  host_field_.SetText(settings.GetProxyHost().GetString());
  // Port 0 means that none is set, so the field stays empty instead of showing 0.
  if (const uint16_t port = settings.GetProxyPort())
    port_field_.SetText(std::to_wstring(port).c_str());
  const base::RefStringW user = settings.GetProxyUser();
  const base::RefStringW password = settings.GetProxyPassword();
  // The settings keep no flag for authentication: the box is checked when a user name or a
  // password is stored. Apply stores both empty when the box is clear, so the choice survives a
  // reopening.
  if (user.GetLength() == 0 && password.GetLength() == 0) {
    SetChecked(authentication_, false);
  } else {
    SetChecked(authentication_, true);
    user_field_.SetText(user.GetString());
    password_field_.SetText(password.GetString());
  }
}

void SettingsWindow::EnableAuthenticationFields() {
  const BOOL enable = IsChecked(authentication_) ? TRUE : FALSE;
  EnableWindow(user_field_.GetHandle(), enable);
  EnableWindow(password_field_.GetHandle(), enable);
}

// Messages answered completely here return before the base class sees them. For those in the
// second switch the base class runs first, and its answer is returned unless the case decides
// otherwise.
bool SettingsWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    // The colour is set on the control's own DC, and the brush returned paints its background. A
    // stock brush is shared by the system and must not be deleted.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      ::SetTextColor(reinterpret_cast<HDC>(wParam), kControlTextColour);
      *result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      return true;
    case WM_PAINT:
      OnPaintMessage();
      *result = 0;
      return true;
    case WM_ERASEBKGND: {
      RECT client;
      ::GetClientRect(GetHandle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client,
               static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      *result = 1;
      return true;
    }
    case WM_COMMAND:
      // BN_CLICKED is 0, and so is the high word of a menu command, whose lParam is null. Without
      // the test for a null handle, such a message could match a check box not created yet.
      if (HIWORD(wParam) == BN_CLICKED && authentication_.GetHandle() != nullptr &&
          reinterpret_cast<HWND>(lParam) == authentication_.GetHandle()) {
        EnableAuthenticationFields();
      }
      return ui::Window::WindowProc(msg, wParam, lParam, result);
    default:
      break;
  }
  const bool handled = ui::Window::WindowProc(msg, wParam, lParam, result);
  switch (msg) {
    case WM_CLOSE:
      // Enables the host's main window so that it takes input again.
      if (HWND mainWindow = HostMainWindow()) EnableWindow(mainWindow, TRUE);
      return handled;
    case WM_NCDESTROY:
      // By WM_NCDESTROY the child windows are gone, so no control still uses the fonts. Waking the
      // loop comes last and lets RunModalLoop see that the window has ended.
      DeleteFonts();
      WakeModalLoop();
      return true;
    case WM_CHAR:
      // Enter and Escape call the same handlers as the buttons. Null arguments are fine, as
      // neither handler reads its parameters.
      if (wParam == VK_RETURN) {
        OnOkClicked(this, nullptr);
        return true;
      }
      if (wParam == VK_ESCAPE) {
        OnCancelClicked(this, nullptr);
        return true;
      }
      return handled;
    default:
      return handled;
  }
}

void SettingsWindow::OnPaintMessage() {
  PaintScope paint(GetHandle());
  HDC dc = paint.Get();
  if (dc == nullptr) return;
  // The second image starts 30 pixels beyond the band's own width, so a band 4 wide puts it at x
  // 34, left of the column of controls at 74.
  band_image_.Draw(dc, 24, 24, 4, 32, 0, 0, -1, -1);
  settings_image_.Draw(dc, band_image_.GetWidth() + 30, 24, 32, 32, 0, 0, -1, -1);
}

// Reads all the controls before it changes any setting, then stores the values and saves them
// together.
void SettingsWindow::Apply() {
  int language = base::DefaultLanguage();
  const int selection = language_list_.GetCurSel();
  if (selection >= 0) language = selection + 1;
  const bool always = IsChecked(every_time_);
  const base::RefStringW host = TrimWhitespace(host_field_.GetText());
  uint16_t port = 0;
  // Without a host the port is stored as 0, whatever its field holds.
  if (host.GetLength() > 0) {
    const base::RefStringW portText = TrimWhitespace(port_field_.GetText());
    // "8080" is stored as 8080; a text of six or more characters leaves the port at 0.
    if (portText.GetLength() < kPortTextLimit) port = PortValue(portText);
  }
  base::RefStringW user;
  base::RefStringW password;
  // With the box clear, user and password stay empty and so overwrite the stored ones, even if the
  // disabled fields still show text.
  if (IsChecked(authentication_)) {
    user = TrimWhitespace(user_field_.GetText());
    password = TrimWhitespace(password_field_.GetText());
  }
  base::Settings& settings = base::GlobalSettings();
  settings.SetLanguage(language);
  settings.SetLinkPanelDisplayAlways(always);
  settings.SetProxyHost(host);
  settings.SetProxyPort(port);
  settings.SetProxyUser(user);
  settings.SetProxyPassword(password);
  settings.Save();
}

void SettingsWindow::OnHelpClicked(void*, ui::EventArgs*) { OpenHelp(kHelpSettings); }

// Saving comes before closing because Apply reads the values from the controls, which are lost
// with the window.
void SettingsWindow::OnOkClicked(void*, ui::EventArgs*) {
  Apply();
  SendMessage(WM_CLOSE, 0, 0);
}

void SettingsWindow::OnCancelClicked(void*, ui::EventArgs*) { SendMessage(WM_CLOSE, 0, 0); }

void ShowSettingsModal() {
  try {
    // The object is owned here and outlives the modal loop, so the handlers bound to it stay valid
    // while messages are dispatched.
    std::unique_ptr<SettingsWindow> window(new SettingsWindow);
    window->CreateChild(nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    RunModalLoop(*window);
  } catch (...) {
    // Missing resources, fonts, a failed creation or a setting that could not be saved: the
    // window is gone with the object, and nothing is left queued.
  }
}

}  // namespace windows

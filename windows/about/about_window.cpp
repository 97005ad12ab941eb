/*
 * Builds, draws and runs the About window. ShowAboutModal creates it and enters the modal loop;
 * PreCreate fixes its style and place, and OnCreate loads texts and images, makes the fonts and
 * sets up the three child controls. Paint draws the rest from those members through the same line
 * getters that callers can use. The buttons, Enter and Escape lead to WM_CLOSE, and WM_NCDESTROY
 * finally wakes the loop.
 */
#include "windows/about/about_window.h"

#include <memory>
#include <new>

#include "foundation/base/ansi_text.h"
#include "foundation/base/module_path.h"
#include "foundation/base/resource_module.h"
#include "foundation/base/win32_error.h"
#include "engine/service/product_version.h"
#include "mail/links/open_in_browser.h"
#include "resources/image_ids.h"
#include "resources/string_ids.h"
#include "ui/control_state.h"
#include "ui/delegate.h"
#include "ui/gradient.h"
#include "ui/member_event_handler.h"
#include "windows/about/host_access.h"
#include "windows/about/modal_loop.h"
#include "windows/about/shuffle_indices.h"
#include "windows/about/specifier_text.h"
#include "windows/about/ui_font.h"
#include "windows/reports/web_site_config.h"

namespace windows {

namespace {

const wchar_t kHomePage[] = L"http://" BAITWARD_WEB_SITE_W L"/";

// The credits: four developers and one designer.
const wchar_t* const kDevelopers[AboutWindow::kDeveloperCount] = {
    L"Mira Hollenbeck", L"Tobias Vandermeer", L"Ilse Kordanski", L"Ruben Ashcombe"};
const wchar_t* const kDesigners[AboutWindow::kDesignerCount] = {L"Lena Marwick"};

// Lines longer than this (in characters, the terminator included) are cut: the buffer of
// 16384 bytes that the credit and version lines are built in.
constexpr size_t kLineBufferChars = 16384 / sizeof(wchar_t);

// A COLORREF is laid out as 0x00BBGGRR, so the band runs from a light blue (red 0x98, green 0xB7,
// blue 0xF8) to a dark one (red 0x00, green 0x2E, blue 0x79).
constexpr COLORREF kFrameColour = 0xC0C0C0;
constexpr COLORREF kBandTop = 0xF8B798;
constexpr COLORREF kBandBottom = 0x792E00;
constexpr COLORREF kTextColour = 0x676767;
constexpr int kBandWidth = 80;
constexpr int kBandImageBottom = 117;  // the title image's bottom edge
constexpr int kTextLeft = 105;
constexpr int kTextTop = 59;
// DT_NOPREFIX draws an ampersand as it stands instead of underlining the next character.
constexpr UINT kLineFlags = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kWrappedFlags = DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS;

// The buffer has 8192 characters, so a text of 8192 or more is cut to 8191, which leaves room for
// the terminator.
base::RefStringW Cut(const std::wstring& text) {
  const size_t length = text.size() < kLineBufferChars ? text.size() : kLineBufferChars - 1;
  return base::RefStringW(text.c_str(), static_cast<int>(length));
}

// Joins the names in the given order: {2, 0, 3, 1} yields the label, a colon, then the third,
// first, fourth and second name. The first count entries of order must be valid indices into
// names.
base::RefStringW CreditLine(const base::RefStringW& label, const wchar_t* const* names,
                            const int* order, int count) {
  std::wstring line(label.GetString());
  line += L": ";
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += L", ";
    line += names[order[i]];
  }
  return Cut(line);
}

// Draws one line (or a wrapped block) and moves top below it when it took room.
void DrawLine(HDC hdc, const base::RefStringW& text, RECT* area, UINT flags, int gap) {
  // Draws with a copy, so the caller's area changes only in its top. With top 121, a height of 26
  // and a gap of 5, the next block starts at 152.
  RECT r = *area;
  const int height = DrawTextW(hdc, text.GetString(), text.GetLength(), &r, flags);
  if (height > 0) area->top += height + gap;
}

}  // namespace

UI_DEFINE_CLASS_ID(AboutWindow)

AboutWindow::AboutWindow() {
  // Starts with the identity order, so the indices are valid before OnCreate shuffles them.
  for (int i = 0; i < kDeveloperCount; ++i) developer_order_[i] = i;
  for (int i = 0; i < kDesignerCount; ++i) designer_order_[i] = i;
}

AboutWindow::~AboutWindow() = default;

bool AboutWindow::IsKindOf(ui::ClassId id) const {
  return id == StaticClassId() || ui::Window::IsKindOf(id);
}

ui::ClassId AboutWindow::GetClassId() const { return StaticClassId(); }

const wchar_t* AboutWindow::HomePageAddress() { return kHomePage; }

void AboutWindow::PreCreate(ui::CreateParams& params) {
  // Runs first, so that the values set below win over the base class's.
  ui::Window::PreCreate(params);
  params.style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_TOOLWINDOW;
  params.cx = kWidth;
  params.cy = kHeight;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Centres on the primary screen: at 1920 x 1080 the window goes to (810, 425). A screen smaller
  // than the window gives 0 rather than a negative position.
  params.x = ((screenWidth > kWidth ? screenWidth : kWidth) - kWidth) / 2;
  params.y = ((screenHeight > kHeight ? screenHeight : kHeight) - kHeight) / 2;
}

bool AboutWindow::OnCreate(const ui::CreateParams& params) {
  if (!ui::Window::OnCreate(params)) return false;
  const base::ResourceModule resources(base::GetComponentModule(), 0);
  logo_ = resources.LoadImage(IDB_LOGO);
  title_ = resources.LoadImage(IDB_TITLE);
  product_name_ = resources.GetString(IDS_ABOUT_PRODUCT);
  version_format_ = resources.GetString(IDS_ABOUT_VERSION_FORMAT);
  third_line_ = resources.GetString(IDS_ABOUT_THIRD_LINE);
  developer_label_ = resources.GetString(IDS_ABOUT_DEVELOPER);
  design_label_ = resources.GetString(IDS_ABOUT_DESIGN);
  {
    uint32_t high = 0, low = 0;
    // The text is owned here and freed at the end of the block. Without one, version_ stays empty
    // and the window still opens.
    std::unique_ptr<char[]> version(engine::GetProductVersionText(&high, &low));
    if (version) version_ = base::WidenAnsiText(version.get(), -1);
  }

  // The fonts come before the controls, which are handed the plain handles while this window keeps
  // ownership.
  normal_font_.Reset(CreateUiFont(8, false, false));
  bold_font_.Reset(CreateUiFont(8, true, false));
  underlined_font_.Reset(CreateUiFont(8, false, true));

  const ui::Delegate close(new ui::MemberEventHandler<AboutWindow>(this, &AboutWindow::OnCloseClicked));
  close_button_.SetImage(ui::kStateNormal, resources.LoadImage(IDB_CLOSE_NORMAL));
  close_button_.SetImage(ui::kStateHot, resources.LoadImage(IDB_CLOSE_HOT));
  close_button_.SetImage(ui::kStatePressed, resources.LoadImage(IDB_CLOSE_PRESSED));
  // Must come before CreateChild, because the position is worked out from the width: a button 20
  // wide in a window 300 wide goes to x = 275, five pixels from the edge.
  close_button_.SizeToContent();
  close_button_.SetClick(close);
  close_button_.CreateChild(this, params.cx - 5 - close_button_.GetSize().cx, 5, CW_USEDEFAULT,
                            CW_USEDEFAULT);

  // Sets the same colour and font for each state, so the link looks alike in all of them.
  for (int state = 0; state < ui::kControlStateCount; ++state) {
    link_.SetTextColor(state, RGB(0, 0, 0));
    link_.SetFont(state, underlined_font_.Get());
  }
  link_.SetText(base::RefStringW(BAITWARD_WEB_SITE_W, -1));
  link_.SetClick(ui::Delegate(
      new ui::MemberEventHandler<AboutWindow>(this, &AboutWindow::OnLinkClicked)));
  link_.CreateChild(this, kTextLeft, 103, CW_USEDEFAULT, CW_USEDEFAULT);
  link_.SizeToContent();

  ok_button_.SetFont(bold_font_.Get());
  ok_button_.SetText(resources.GetString(IDS_ABOUT_OK));
  ok_button_.SetClick(close);
  // At 300 x 230 the button sits at (213, 192), which leaves 13 pixels to the right and below.
  ok_button_.CreateChild(this, params.cx - 87, params.cy - 38, 74, 25);

  // Shuffled once per creation and not in Paint, so the credits keep their order across repaints.
  ShuffleIndices(developer_order_, kDeveloperCount);
  ShuffleIndices(designer_order_, kDesignerCount);
  return true;
}

base::RefStringW AboutWindow::GetVersionLine() const {
  // Without a format the line is empty, and Paint then gives it no room.
  if (version_format_.GetLength() == 0) return base::RefStringW();
  return Cut(ReplaceSpecifiers(version_format_.GetString(), {version_.GetString()}));
}

base::RefStringW AboutWindow::GetDeveloperLine() const {
  return CreditLine(developer_label_, kDevelopers, developer_order_, kDeveloperCount);
}

base::RefStringW AboutWindow::GetDesignLine() const {
  return CreditLine(design_label_, kDesigners, designer_order_, kDesignerCount);
}

// Draws the whole client area whatever the clip: frame, white ground, band with images, then the
// texts from top to bottom. The order matters, because later parts lie on top of earlier ones.
void AboutWindow::Paint(HDC hdc, const RECT*) {
  RECT client;
  if (!::GetClientRect(GetHandle(), &client)) throw base::win32::Error();
  {
    base::ScopedPen pen(CreatePen(PS_SOLID, 1, kFrameColour));
    if (!pen) throw base::win32::Error();
    // Declared after the pen, so it is destroyed first and the pen is no longer selected when it
    // is deleted.
    base::ScopedSelectObject selected(hdc, pen.Get());
    MoveToEx(hdc, 0, 0, nullptr);
    // The right and bottom edges are exclusive, hence the - 1. LineTo omits its end point, which
    // the next line then draws; the last one ends on the corner drawn first.
    LineTo(hdc, client.right - 1, 0);
    LineTo(hdc, client.right - 1, client.bottom - 1);
    LineTo(hdc, 0, client.bottom - 1);
    LineTo(hdc, 0, 0);
  }
  RECT inner = client;
  InflateRect(&inner, -1, -1);
  FillRect(hdc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  RECT band = inner;
  band.right = band.left + kBandWidth;
  ui::FillGradient(hdc, &band, kBandTop, kBandBottom, ui::kGradientVertical);
  // The images are stacked upwards from the bottom edge at 117. A title 20 high starts at 97, and
  // a logo 60 high above it at 117 - 20 - 4 - 60 = 33. Without a title the logo moves down by the
  // title's height.
  const int titleHeight = title_.GetPixels() != nullptr ? title_.GetHeight() : 0;
  if (title_.GetPixels() != nullptr) {
    title_.DrawCentred(hdc, band.left, kBandImageBottom - titleHeight, kBandWidth, titleHeight,
                       0, 0, -1, -1);
  }
  if (logo_.GetPixels() != nullptr) {
    const int logoHeight = logo_.GetHeight();
    logo_.DrawCentred(hdc, band.left, kBandImageBottom - titleHeight - 4 - logoHeight,
                      kBandWidth, logoHeight, 0, 0, -1, -1);
  }

  SetTextColor(hdc, kTextColour);
  SetBkMode(hdc, TRANSPARENT);
  base::ScopedSelectObject font(hdc, normal_font_.Get());
  RECT text = {kTextLeft, kTextTop, inner.right - 12, inner.bottom};
  DrawLine(hdc, product_name_, &text, kLineFlags, 0);
  const base::RefStringW version = GetVersionLine();
  if (version.GetLength() > 0) DrawLine(hdc, version, &text, kLineFlags, 0);
  {
    // Drawn in a copy without moving top, because the credits take their top from the link below.
    RECT third = text;
    DrawTextW(hdc, third_line_.GetString(), third_line_.GetLength(), &third, kLineFlags);
  }
  RECT link;
  link_.GetRect(&link);
  // Tied to the link's real rectangle, so the credits stay five pixels below it whatever the
  // height of its font.
  text.top = link.bottom + 5;
  DrawLine(hdc, GetDeveloperLine(), &text, kWrappedFlags, 5);
  const base::RefStringW design = GetDesignLine();
  RECT last = text;
  DrawTextW(hdc, design.GetString(), design.GetLength(), &last, kWrappedFlags);
}

bool AboutWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_CLOSE:
      // The main window is enabled before this one goes away; otherwise Windows would pass the
      // activation to some other window, as a disabled one cannot take it.
      if (HWND mainWindow = HostMainWindow()) EnableWindow(mainWindow, TRUE);
      return ui::Window::WindowProc(msg, wParam, lParam, result);
    case WM_NCDESTROY: {
      // The child windows are already destroyed at WM_NCDESTROY, so no control window still draws
      // with these fonts.
      DeleteFonts();
      const bool handled = ui::Window::WindowProc(msg, wParam, lParam, result);
      // Comes after the base class has finished with the message, so the loop is not woken before
      // that handling is done.
      WakeModalLoop();
      return handled;
    }
    case WM_CHAR:
      // WM_CHAR carries character codes, but for Enter (13) and Escape (27) these equal the
      // virtual-key codes.
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        // Goes through WM_CLOSE like the buttons, so the main window is enabled on this path too.
        SendMessage(WM_CLOSE, 0, 0);
        *result = 0;
        return true;
      }
      return ui::Window::WindowProc(msg, wParam, lParam, result);
    default:
      return ui::Window::WindowProc(msg, wParam, lParam, result);
  }
}

void AboutWindow::DeleteFonts() {
  normal_font_.Reset();
  bold_font_.Reset();
  underlined_font_.Reset();
}

void AboutWindow::OnCloseClicked(void*, ui::EventArgs*) { SendMessage(WM_CLOSE, 0, 0); }

void AboutWindow::OnLinkClicked(void*, ui::EventArgs*) { mail::OpenInBrowser(kHomePage); }

void ShowAboutModal(HWND owner) {
  try {
    // Owned here, so the object outlives its window handle and is freed after the loop returns or
    // when something throws.
    std::unique_ptr<AboutWindow> window(new AboutWindow);
    ui::CreateParams params;
    // Sets just the owner; PreCreate supplies the style, size and position.
    params.parent = owner;
    window->Create(params);
    RunModalLoop(*window);
  } catch (...) {
    // Missing resources, fonts or a failed creation: the About window is only not shown.
  }
}

}  // namespace windows

// A contact sheet of the component's images and icons in a real window, in the run's mode:
// every IMAGE drawn over white and over the About window's band, a few flags, and the icons at
// each of their sizes. Saved as build/screenshots/image_contact_sheet_<mode>.png for a person
// to look at; the checks make sure that the pictures were drawn with their transparency.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/base/resource_module.h"
#include "resources/image_ids.h"
#include "tests/ui/draw_target.h"
#include "ui/alpha_blend_api.h"
#include "ui/gradient.h"
#include "ui/image.h"

using ui::testing::DrawTarget;

namespace {

const uint16_t kSheetImages[] = {
    IDB_UNKNOWN_COUNTRY, IDB_SETTINGS_BAND, IDB_SETTINGS,     IDB_HELP,
    IDB_RATING_NOT_PHISHING, IDB_RATING_PHISHING, IDB_LOGO,   IDB_TITLE,
    IDB_CLOSE_NORMAL, IDB_CLOSE_HOT,  IDB_CLOSE_PRESSED,      IDB_PROGRESS_LOGO,
};
struct SheetIcon {
  uint16_t id;
  int small, large;
};
const SheetIcon kSheetIcons[] = {{IDI_WINDOW, 16, 32},
                                 {IDI_CELL_PHISHING, 8, 16},
                                 {IDI_CELL_POSSIBLY_PHISHING, 8, 16},
                                 {IDI_CELL_MANUAL, 8, 16},
                                 {IDI_CELL_NO_PHISHING, 8, 16}};
const wchar_t* const kSheetFlags[] = {L"DE", L"US", L"GB", L"FR", L"JP", L"BR", L"CH", L"NP"};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBandTop = 0xF8B798;
constexpr COLORREF kBandBottom = 0x792E00;

TEST(ImageContactSheet, EveryImageAndIconDrawnInTheRunsMode) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const base::ResourceModule resources(module, 0);
  std::vector<ui::Image> images;
  for (uint16_t id : kSheetImages) images.push_back(resources.LoadImage(id));
  std::vector<ui::Image> flags;
  for (const wchar_t* code : kSheetFlags) {
    const void* data = nullptr;
    uint32_t size = 0;
    resources.FindResourceData(code, L"IMAGE", &data, &size);
    flags.emplace_back();
    flags.back().LoadPng(data, size);
  }
  const int width = 520;
  const int height = 200;
  auto target = DrawTarget::Make(DrawTarget::Kind::kWindow, width, height);
  std::vector<POINT> logoCorners;  // where the logo's transparent corner pixel lies
  target->Paint(kWhite, [&](HDC dc) {
    const RECT band = {0, 60, width, 130};
    ui::FillGradient(dc, &band, kBandTop, kBandBottom, ui::kGradientVertical);
    int x = 6;
    for (size_t i = 0; i < images.size(); ++i) {
      const ui::Image& image = images[i];
      for (int y : {6, 70}) {
        image.Draw(dc, x, y, image.GetWidth(), image.GetHeight(), 0, 0, -1, -1);
      }
      if (kSheetImages[i] == IDB_LOGO) {
        logoCorners.push_back({x, 6});
        logoCorners.push_back({x, 70});
      }
      x += image.GetWidth() + 6;
    }
    x = 6;
    for (const ui::Image& flag : flags) {
      flag.Draw(dc, x, 140, flag.GetWidth(), flag.GetHeight(), 0, 0, -1, -1);
      x += 22;
    }
    x = 6;
    for (const SheetIcon& sheetIcon : kSheetIcons) {
      for (int size : {sheetIcon.small, sheetIcon.large}) {
        HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(sheetIcon.id),
                                                   IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        if (icon) {
          DrawIconEx(dc, x, 160, icon, size, size, 0, nullptr, DI_NORMAL);
          DestroyIcon(icon);
        }
        x += size + 4;
      }
      x += 8;
    }
  });
  target->Save("image_contact_sheet_" + ui::testing::RunModeName());

  // The logo's corner is clear: the background shows (one step darker in software).
  ASSERT_EQ(2u, logoCorners.size());
  const int loss = ui::UsesAlphaBlend() ? 0 : 1;
  EXPECT_EQ(RGB(255 - loss, 255 - loss, 255 - loss),
            target->At(logoCorners[0].x, logoCorners[0].y));
  const COLORREF bandBehind = target->At(0, logoCorners[1].y);
  EXPECT_NEAR(GetBValue(bandBehind),
              GetBValue(target->At(logoCorners[1].x, logoCorners[1].y)), 1);
  // The middle of the logo is drawn.
  EXPECT_NE(kWhite, target->At(logoCorners[0].x + 24, logoCorners[0].y + 24));
}

}  // namespace

// The component's IMAGE and icon resources: every id decodes at its size, in this program
// (which links the resources) and in the component's DLL; the flags are found by their code
// in either case, and a code without a flag is not.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/resource_module.h"
#include "foundation/base/win32_error.h"
#include "resources/image_ids.h"
#include "ui/image.h"

using base::ResourceModule;

namespace {

struct ImageCase {
  uint16_t id;
  int width, height;
  bool edges;  // drawn shapes: some pixels are partly transparent
};

const ImageCase kImages[] = {
    {IDB_UNKNOWN_COUNTRY, 16, 11, false}, {IDB_SETTINGS_BAND, 4, 32, false},
    {IDB_SETTINGS, 32, 32, true},         {IDB_HELP, 16, 16, true},
    {IDB_RATING_NOT_PHISHING, 48, 48, true}, {IDB_RATING_PHISHING, 48, 48, true},
    {IDB_LOGO, 48, 48, true},             {IDB_TITLE, 55, 13, true},
    {IDB_CLOSE_NORMAL, 17, 15, true},     {IDB_CLOSE_HOT, 17, 15, true},
    {IDB_CLOSE_PRESSED, 17, 15, true},    {IDB_PROGRESS_LOGO, 16, 16, true},
};

// Steps 4 bytes per pixel, so it fits format 2 images. Inverting alpha swaps 0 and 255 and leaves
// the values between them in between, so the answer is the same in both alpha modes.
bool HasPartialAlpha(const ui::Image& image) {
  for (int32_t y = 0; y < image.GetHeight(); ++y) {
    const uint8_t* p = image.GetPixels() + y * image.GetStride();
    for (int32_t x = 0; x < image.GetWidth(); ++x, p += 4) {
      if (p[3] != 0 && p[3] != 255) return true;
    }
  }
  return false;
}

struct IconCase {
  uint16_t id;
  int small, large;
};

const IconCase kIcons[] = {
    {IDI_WINDOW, 16, 32},        {IDI_CELL_MANUAL, 8, 16},      {IDI_CELL_POSSIBLY_PHISHING, 8, 16},
    {IDI_CELL_NO_PHISHING, 8, 16}, {IDI_CELL_PHISHING, 8, 16},
};

// The language identifiers of German (Germany) and English (United States), then 0 for the neutral
// language.
constexpr LANGID kLanguages[] = {1031, 1033, 0};

// Keeps the program's path up to and including the last backslash and appends the name, so the DLL
// is loaded from the program's own folder by full path and not through the search order. Without a
// backslash, npos + 1 wraps to 0 and the bare name is returned.
std::wstring BesideProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

// An empty parameter tests the resources linked into this program, any other names a DLL next to
// it. GetModuleHandleW adds no reference, so that module must not be freed; loaded_ records which
// case applies. It is set even when loading fails, hence the second check in TearDown.
class ImageResources : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    if (GetParam()[0] == 0) {
      module_ = GetModuleHandleW(nullptr);
    } else {
      module_ = LoadLibraryW(BesideProgram(GetParam()).c_str());
      loaded_ = true;
    }
    ASSERT_NE(nullptr, module_) << "error " << GetLastError();
  }
  void TearDown() override {
    if (loaded_ && module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
  bool loaded_ = false;
};

TEST_P(ImageResources, EveryImageDecodesAtItsSizeInEveryLanguage) {
  for (LANGID language : kLanguages) {
    const ResourceModule resources(module_, language);
    for (const ImageCase& c : kImages) {
      SCOPED_TRACE(testing::Message() << "image " << c.id << ", language " << language);
      const ui::Image image = resources.LoadImage(c.id);
      ASSERT_NE(nullptr, image.GetPixels());
      EXPECT_EQ(2, image.GetFormat()) << "8-bit RGBA";
      EXPECT_EQ(c.width, image.GetWidth());
      EXPECT_EQ(c.height, image.GetHeight());
      EXPECT_EQ(c.edges, HasPartialAlpha(image));
    }
  }
  // An id without a resource has to throw, not return an empty image.
  EXPECT_THROW(ResourceModule(module_, 1033).LoadImage(9999), base::win32::Error);
}

TEST_P(ImageResources, IconsLoadAtEachOfTheirSizes) {
  for (const IconCase& c : kIcons) {
    for (int size : {c.small, c.large}) {
      SCOPED_TRACE(testing::Message() << "icon " << c.id << " at " << size);
      HICON icon = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(c.id), IMAGE_ICON,
                                                 size, size, LR_LOADMAP3DCOLORS));
      ASSERT_NE(nullptr, icon);
      ICONINFO info = {};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP bitmap = {};
      // A monochrome icon has no colour bitmap, so its mask is measured instead. Such a mask is
      // twice as high because it stacks two masks, which is why the width alone is compared.
      GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
      EXPECT_EQ(size, bitmap.bmWidth);
      // GetIconInfo creates both bitmaps for the caller, and the icon was loaded without
      // LR_SHARED, so all three handles have to be released here or they would pile up over the
      // loop.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
      DestroyIcon(icon);
    }
  }
}

// Called once per IMAGE resource name. Numeric ids are passed over, so the first count is of named
// resources and the second of those that decode within 16 x 12 pixels. Returning TRUE keeps the
// enumeration going, also after a failure, so the test can compare the totals.
BOOL CALLBACK CountFlag(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR context) {
  if (IS_INTRESOURCE(name)) return TRUE;
  auto* counts = reinterpret_cast<std::pair<int, int>*>(context);
  ++counts->first;
  // Each flag decodes (16 x 11 but for ch 11 x 11, me 16 x 12 and np 9 x 11).
  const void* data = nullptr;
  uint32_t size = 0;
  // No exception may travel through the Windows enumeration that called this function. A failure
  // is swallowed and shows up as a second count below the first.
  try {
    ResourceModule(module, 0).FindResourceData(name, L"IMAGE", &data, &size);
    ui::Image image;
    image.LoadPng(data, size);
    if (image.GetPixels() && image.GetWidth() <= 16 && image.GetHeight() <= 12) ++counts->second;
  } catch (...) {
  }
  return TRUE;
}

TEST_P(ImageResources, FlagsAreFoundByTheirCodeInAnyCase) {
  std::pair<int, int> counts(0, 0);
  EnumResourceNamesW(module_, L"IMAGE", CountFlag, reinterpret_cast<LONG_PTR>(&counts));
  EXPECT_EQ(BAITWARD_FLAG_COUNT, counts.first) << "every two-letter flag of the flag folder";
  EXPECT_EQ(counts.first, counts.second) << "each decodes";
  for (LANGID language : kLanguages) {
    const ResourceModule resources(module_, language);
    // The code and the type name are both varied in case, with the type in lower case here. Should
    // the lookup throw, data stays null and size 0, so LoadPng gives an empty image and the size
    // checks fail without a crash.
    for (const wchar_t* code : {L"DE", L"de", L"US", L"GB"}) {
      SCOPED_TRACE(testing::Message() << "language " << language);
      const void* data = nullptr;
      uint32_t size = 0;
      EXPECT_NO_THROW(resources.FindResourceData(code, L"image", &data, &size));
      ui::Image flag;
      flag.LoadPng(data, size);
      EXPECT_EQ(16, flag.GetWidth());
      EXPECT_EQ(11, flag.GetHeight());
    }
    const void* data = nullptr;
    uint32_t size = 0;
    // Neither code has a flag, so the lookup must throw; the United Kingdom is found under GB, as
    // the loop above shows.
    EXPECT_THROW(resources.FindResourceData(L"XX", L"IMAGE", &data, &size), base::win32::Error);
    EXPECT_THROW(resources.FindResourceData(L"UK", L"IMAGE", &data, &size), base::win32::Error);
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, ImageResources,
                         ::testing::Values(L"", L"BaitwardThunderbirdExtension.dll"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                           return std::string(info.param[0] ? "Component" : "Program");
                         });

}  // namespace

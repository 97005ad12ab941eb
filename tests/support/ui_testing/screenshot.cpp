/*
 * Turns a Capture into a PNG file. SaveWindowScreenshot captures a window and hands it to
 * SaveScreenshot, which checks the name and builds the path from the program's own location;
 * SavePngFile opens the file and lets WritePng encode it row by row. Failures in saving come back
 * as an empty path or false, whereas a window that cannot be read throws from Capture::OfWindow.
 */
#include "tests/support/ui_testing/screenshot.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace ui {
namespace testing {

namespace {

// With separators and ".." refused, the name cannot lead out of the screenshot folder: "a.b"
// passes, "a..b" and "a/b" do not.
bool NameIsPlain(const std::string& name) {
  if (name.empty() || name.size() > 120) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string::npos;
}

// libpng reports errors by longjmp: nothing with a destructor lives in this frame.
bool WritePng(FILE* file, const Capture& capture, std::vector<png_byte>* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in any call below lands here with a nonzero value. It is set only once both
  // structs exist, so that this branch can free them together.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, capture.Width(), capture.Height(), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const uint32_t* pixels = capture.Pixels().data();
  for (int y = 0; y < capture.Height(); ++y) {
    png_byte* out = row->data();
    for (int x = 0; x < capture.Width(); ++x) {
      // Unpacks 0x00RRGGBB into the byte order of RGB rows: 0x000080FF is written as 00, 80, FF.
      const uint32_t p = pixels[static_cast<size_t>(y) * capture.Width() + x];
      *out++ = static_cast<png_byte>((p >> 16) & 0xFF);
      *out++ = static_cast<png_byte>((p >> 8) & 0xFF);
      *out++ = static_cast<png_byte>(p & 0xFF);
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::wstring ScreenshotFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path that does not fit is cut and reported as MAX_PATH long, so that length counts as
  // failure.
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  std::wstring folder(path, n);
  // <build>\bin\program.exe -> <build>\screenshots
  for (int i = 0; i < 2; ++i) {
    // The first pass cuts off the program's name, the second the folder it lies in.
    const size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::wstring();
    folder.resize(slash);
  }
  folder += L"\\screenshots";
  // The result is not checked, because the call also fails when the folder is already there; a
  // folder that could not be made shows up when the file is opened.
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

bool SavePngFile(const Capture& capture, const std::wstring& path) {
  if (capture.Empty() || path.empty()) return false;
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return false;
  // The row buffer lives here, out of reach of the longjmp in WritePng. It takes three bytes a
  // pixel, so 80 pixels need 240.
  std::vector<png_byte> row(static_cast<size_t>(capture.Width()) * 3);
  const bool written = WritePng(file, capture, &row);
  // fclose writes out what is still buffered, so a full disk may show only now. The file is also
  // closed before DeleteFileW, which could not remove it while it is open here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    DeleteFileW(path.c_str());
    return false;
  }
  return true;
}

std::wstring SaveScreenshot(const Capture& capture, const std::string& name) {
  if (capture.Empty() || !NameIsPlain(name)) return std::wstring();
  const std::wstring folder = ScreenshotFolder();
  if (folder.empty()) return std::wstring();
  // Widening char by char is right only because NameIsPlain let nothing but ASCII through.
  const std::wstring path = folder + L"\\" + std::wstring(name.begin(), name.end()) + L".png";
  return SavePngFile(capture, path) ? path : std::wstring();
}

std::wstring SaveWindowScreenshot(HWND window, const std::string& name) {
  return SaveScreenshot(Capture::OfWindow(window, Capture::Area::kWindow), name);
}

}  // namespace testing
}  // namespace ui

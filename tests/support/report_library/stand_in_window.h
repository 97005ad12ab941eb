// A stand-in object with a real top-level window: the window draws a scene (texts, PNG images,
// icons, filled bands) that the object builds from its content, with a BUTTON control for each
// button and click areas for rows. Texts are cut to their rectangles. Modal windows run their
// own loop here, with the script the tests set for the next RunModal.
//
// User-interface thread only. The window procedure catches everything (a failure becomes a
// breach); the window is destroyed by Release, and by the library's unload for objects still
// alive.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "tests/support/report_library/png_image.h"
#include "tests/support/report_library/stand_in_object.h"

namespace quorvane_stand_in {

inline constexpr COLORREF kBackground = RGB(255, 255, 255);
inline constexpr COLORREF kInk = RGB(0, 0, 0);
inline constexpr COLORREF kDangerInk = RGB(204, 0, 0);
inline constexpr COLORREF kQuietInk = RGB(96, 96, 96);

struct Scene {
  enum class Font { kNormal, kBold, kHeading };
  struct Text {
    RECT rect;
    std::wstring text;
    COLORREF colour;
    Font font;
    bool singleLine;
  };
  struct Picture {
    RECT rect;
    const PngImage* image;
  };
  struct Icon {
    RECT rect;
    HICON icon;
  };
  struct Fill {
    RECT rect;
    COLORREF colour;
  };
  struct Button {
    std::string name;
    std::wstring text;
    RECT rect;
  };
  struct Target {
    std::string name;
    RECT rect;
  };

  // Texts: a single line is cut with an ellipsis, several lines wrap and are cut at the bottom.
  void AddLine(int x, int y, int w, int h, const std::wstring& text, Font font = Font::kNormal,
               COLORREF colour = kInk);
  void AddBlock(int x, int y, int w, int h, const std::wstring& text, Font font = Font::kNormal,
                COLORREF colour = kInk);
  void AddPicture(int x, int y, int w, int h, const PngImage* image);
  void AddIcon(int x, int y, int size, HICON icon);
  void AddFill(int x, int y, int w, int h, COLORREF colour);
  void AddButton(const std::string& name, const std::wstring& text, int x, int y, int w, int h);
  void AddTarget(const std::string& name, int x, int y, int w, int h);

  std::vector<Fill> fills;
  std::vector<Text> texts;
  std::vector<Picture> pictures;
  std::vector<Icon> icons;
  std::vector<Button> buttons;
  std::vector<Target> targets;
};

class StandInWindow : public StandInObject {
 public:
  StandInWindow(const char* kind, int clientWidth, int clientHeight);
  ~StandInWindow() override;

  HWND Window() const override { return window_; }
  bool ButtonRect(const std::string& name, RECT* screen) override;
  bool DestroyWindowNow() override;

  // Presses a button as a click would (BM_CLICK); false when there is none.
  bool Press(const std::string& name);
  bool SavePng(const std::wstring& path);
  // The scene's texts and the buttons' captions that do not fit their rectangles.
  std::vector<std::string> CutTexts() const;

 protected:
  // Creates the window when there is none, sets the caption, rebuilds the scene and shows it.
  void ShowWindowNow(const std::wstring& caption);
  void HideWindowNow();
  void DestroyNow();
  bool IsOnScreen() const { return window_ != nullptr && IsWindowVisible(window_); }
  // Rebuilds the scene from the content and repaints, when the window exists.
  void Refresh();
  void SetIcon(HICON icon);
  void SetEnabled(bool enabled);
  // Saves the window into BAITWARD_REPORT_SNAPSHOTS when that names a folder.
  void SnapshotIfAsked();

  // Runs the window's own loop until IsOnScreen() is false, with the next modal script. A
  // WM_QUIT ends the loop: the window is closed by OnQuit, and the WM_QUIT posted again.
  void RunModalLoop();

  virtual void BuildScene(Scene* scene) = 0;
  virtual void OnButton(const std::string& name) = 0;
  virtual void OnTarget(const std::string&) {}
  virtual void OnCloseBox() = 0;
  virtual void OnQuit() { HideWindowNow(); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);
  void SyncButtons();
  void RunNextStep();

  int client_width_;
  int client_height_;
  HWND window_ = nullptr;
  Scene scene_;
  std::map<std::string, HWND> buttons_;
  std::vector<ModalStep> script_;
  size_t next_step_ = 0;
};

// Unregisters the window class (the library's unload).
void UnregisterWindowClass();

}  // namespace quorvane_stand_in

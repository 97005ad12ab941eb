// The toolkit's link label: an image and a text beside it that act as a hyperlink. Each of the
// four control states has its own text colour and font (DEFAULT_GUI_FONT when none is set);
// the cursor over it is the hand; a disabled label shows a grey copy of its image, built when
// it is disabled. Raises Click like every custom control.
//
// Images are shared by reference; fonts are the caller's and are not owned. Used on its
// window's thread.
#pragma once

#include "foundation/base/ref_string.h"
#include "ui/custom_control.h"
#include "ui/image.h"

namespace ui {

class LinkLabel : public CustomControl {
 public:
  LinkLabel();
  ~LinkLabel() override;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  // The picture centred at the left (at most the label's width), then 2 pixels, then the
  // text on one line, cut at a word with an ellipsis. Throws base::core::Exception when the
  // picture cannot be drawn.
  void Paint(HDC hdc, const RECT* clip) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void SetText(const base::RefStringW& text);
  const base::RefStringW& GetLinkText() const { return text_; }
  // Per state (a ControlState); any other state is ignored.
  void SetTextColor(int state, COLORREF colour);
  void SetFont(int state, HFONT font);
  // A disabled label rebuilds its grey image at once.
  void SetImage(const Image& image);
  const Image& GetImage() const { return image_; }
  const Image& GetGreyImage() const { return grey_image_; }
  // The grey copy of the image: L = 0.299 R + 0.587 G + 0.114 B in every colour byte, the
  // fourth byte kept. Empty for an empty image.
  void BuildGreyImage();
  // The image's size, widened by 2 and the widest text of the four states' fonts and heightened
  // to the tallest. Throws base::win32::Error when the screen's DC cannot be had.
  void SizeToContent();

 private:
  HFONT FontOf(int state) const;

  Image image_;
  Image grey_image_;
  base::RefStringW text_;
  COLORREF text_colours_[kControlStateCount];
  HFONT fonts_[kControlStateCount];
};

}  // namespace ui

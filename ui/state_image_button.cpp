/*
 * Keeps an image for each control state, sizes the button to hold the largest of them, and at each
 * paint picks the one for the current state.
 */
#include "ui/state_image_button.h"

#include <algorithm>

namespace ui {

UI_DEFINE_CLASS_ID(StateImageButton)

StateImageButton::~StateImageButton() {
  for (Image& image : images_) image.Clear();
}

bool StateImageButton::IsKindOf(ClassId id) const {
  return id == StaticClassId() || CustomControl::IsKindOf(id);
}

ClassId StateImageButton::GetClassId() const { return StaticClassId(); }

void StateImageButton::SetImage(int state, const Image& image) {
  // The check keeps an out-of-range state from indexing past the array.
  if (IsControlState(state)) images_[state] = image;
}

void StateImageButton::SizeToContent() {
  int width = 0, height = 0;
  for (const Image& image : images_) {
    if (image.GetPixels() == nullptr) continue;
    // Width and height are maximised separately: images of 16 x 32 and 24 x 20 give 24 x 32. With
    // no images the size is 0 x 0.
    width = std::max(width, static_cast<int>(image.GetWidth()));
    height = std::max(height, static_cast<int>(image.GetHeight()));
  }
  SetSize(width, height);
}

void StateImageButton::Paint(HDC hdc, const RECT*) {
  const ControlState state = GetState();
  const Image* picture = &images_[state];
  if (picture->GetPixels() == nullptr && state != kStateNormal) picture = &images_[kStateNormal];
  if (picture->GetPixels() == nullptr) return;
  RECT client;
  if (!::GetClientRect(GetHandle(), &client)) return;
  picture->DrawCentred(hdc, 0, 0, client.right, client.bottom, 0, 0, -1, -1);
}

}  // namespace ui

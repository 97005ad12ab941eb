// A button drawn from up to four images, one per control state; a state without its own image
// shows the normal one, and without that nothing is drawn. Raises Click like every custom
// control. Images are shared by reference. Used on its window's thread.
#pragma once

#include "ui/custom_control.h"
#include "ui/image.h"

namespace ui {

class StateImageButton : public CustomControl {
 public:
  StateImageButton() = default;
  ~StateImageButton() override;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  // The state's picture centred in the client area. Throws base::core::Exception when it
  // cannot be drawn.
  void Paint(HDC hdc, const RECT* clip) override;

  // Stores the state's image (any other state is ignored) without repainting.
  void SetImage(int state, const Image& image);
  const Image& GetImage(int state) const { return images_[IsControlState(state) ? state : 0]; }
  // The largest width and the largest height among the images that are not empty.
  void SizeToContent();

 private:
  Image images_[kControlStateCount];
};

}  // namespace ui

/*
 * Releases both shared API wrappers, theme first; an escaping exception would terminate.
 */
#include "ui/graphics_libraries.h"

#include "ui/alpha_blend_api.h"
#include "ui/theme_api.h"

namespace ui {

void UnloadGraphicsLibraries() noexcept {
  ThemeApi::UnloadShared();
  AlphaBlendApi::UnloadShared();
}

}  // namespace ui

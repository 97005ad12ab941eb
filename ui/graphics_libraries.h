// Unloading of the system libraries the toolkit loads on demand (the theme library and
// AlphaBlend's msimg32). The toolkit's unload calls it once, when the component is unloaded;
// nothing of the toolkit may draw afterwards.
#pragma once

namespace ui {

void UnloadGraphicsLibraries() noexcept;

}  // namespace ui

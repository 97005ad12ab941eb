// AlphaBlend of msimg32.dll, loaded at run time: the component does not link msimg32, and a
// system without it is a normal case (images are then kept with inverted alpha and blended in
// software, see image_data.h).
//
// The process's loader (Get) is built on the first use, never from DllMain, since LoadLibrary
// must not run under the loader lock; it is built once, under a lock, before the first image
// is decoded, and the pointer does not change until UnloadGraphicsLibraries frees it at unload.
#pragma once

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

namespace ui {

class AlphaBlendApi {
 public:
  using AlphaBlendFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int,
                                           BLENDFUNCTION);

  // msimg32.dll from the system folder; without it or its entry the pointer stays NULL.
  AlphaBlendApi();
  ~AlphaBlendApi() = default;
  AlphaBlendApi(const AlphaBlendApi&) = delete;
  AlphaBlendApi& operator=(const AlphaBlendApi&) = delete;

  AlphaBlendFunction GetAlphaBlend() const { return alpha_blend_; }

  // Frees the library when one is kept; the pointer becomes NULL.
  void Unload() noexcept;

  // The process's loader, built on first use.
  static const AlphaBlendApi& Get();
  // Frees the process's loader; the next Get builds it again.
  static void UnloadShared() noexcept;

 private:
  AlphaBlendFunction alpha_blend_;
  base::ScopedModule module_;
};

// True when the process draws with AlphaBlend, so that 32-bit images are premultiplied.
inline bool UsesAlphaBlend() { return AlphaBlendApi::Get().GetAlphaBlend() != nullptr; }

}  // namespace ui

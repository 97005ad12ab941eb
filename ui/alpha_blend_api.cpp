/*
 * Resolves AlphaBlend from the system's msimg32.dll and holds the module for as long as the
 * pointer is kept.
 */
#include "ui/alpha_blend_api.h"

#include "ui/shared_loader.h"

namespace ui {

namespace {

SharedLoader<AlphaBlendApi> g_shared;

}  // namespace

AlphaBlendApi::AlphaBlendApi()
    : alpha_blend_(nullptr),
      module_(LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  if (module_) {
    alpha_blend_ = base::platform::ResolveProc<AlphaBlendFunction>(module_.Get(), "AlphaBlend");
  }
}

void AlphaBlendApi::Unload() noexcept {
  // Cleared first, since the address is invalid once the module is freed.
  alpha_blend_ = nullptr;
  module_.Reset();
}

const AlphaBlendApi& AlphaBlendApi::Get() { return g_shared.Get(); }

void AlphaBlendApi::UnloadShared() noexcept { g_shared.Unload(); }

}  // namespace ui

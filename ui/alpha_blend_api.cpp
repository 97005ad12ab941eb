#include "ui/alpha_blend_api.h"

#include <atomic>

#include "foundation/base/locks.h"

namespace ui {

namespace {

base::CriticalSection g_sharedLock;
std::atomic<AlphaBlendApi*> g_shared{nullptr};

}  // namespace

AlphaBlendApi::AlphaBlendApi()
    : alpha_blend_(nullptr),
      module_(LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  if (module_) {
    alpha_blend_ = base::platform::ResolveProc<AlphaBlendFunction>(module_.Get(), "AlphaBlend");
  }
}

void AlphaBlendApi::Unload() {
  alpha_blend_ = nullptr;
  module_.Reset();
}

const AlphaBlendApi& AlphaBlendApi::Get() {
  AlphaBlendApi* api = g_shared.load(std::memory_order_acquire);
  if (api) return *api;
  base::ScopedLock lock(&g_sharedLock);
  api = g_shared.load(std::memory_order_relaxed);
  if (!api) {
    api = new AlphaBlendApi();
    g_shared.store(api, std::memory_order_release);
  }
  return *api;
}

void AlphaBlendApi::UnloadShared() {
  base::ScopedLock lock(&g_sharedLock);
  AlphaBlendApi* api = g_shared.exchange(nullptr);
  if (api) {
    api->Unload();
    delete api;
  }
}

}  // namespace ui

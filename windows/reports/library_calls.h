// Calls into the report library whose failures end where they are made: what the library
// throws in one of them is swallowed, so that the caller goes on (with the next window to
// release, the next flag to clear). User-interface thread; no state.
#pragma once

namespace windows {

template <typename Call>
void Guarded(Call call) noexcept {
  try {
    call();
  } catch (...) {
    // The library failed in this call; the caller goes on.
  }
}

// Releases a window of the library once, when there is one.
template <typename Window>
void ReleaseQuietly(Window* window) noexcept {
  if (window != nullptr) Guarded([window] { window->Release(); });
}

}  // namespace windows

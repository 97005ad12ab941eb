// The toolkit's part of the component's unload, run from DllMain on DLL_PROCESS_DETACH when the
// library is freed (not at process exit): the unloading thread's state and the thread-local
// slot are released, every window class the toolkit registered is unregistered, and the theme
// library and msimg32, which the toolkit loaded on first use, are freed. Never throws.
#pragma once

namespace ui {

void UnloadToolkit() noexcept;

}  // namespace ui

// The thread's map from window handles to toolkit window objects: a flat array searched in
// index order on every message, grown by doubling from 128 entries up to 65536; the holes
// that removed windows leave are filled before it grows. It owns the array, not the windows.
// One registry per thread (in ThreadUiState), used without locks.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/base/platform.h"

namespace ui {

class Window;

class WindowRegistry {
 public:
  // No window beyond this many is registered: a full registry drops new windows silently, and
  // their messages go to DefWindowProcW. Bounds what a runaway creator can cost per message.
  static constexpr uint32_t kMaxCapacity = 65536;
  static constexpr uint32_t kInitialCapacity = 128;

  WindowRegistry();
  ~WindowRegistry();
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  // Nothing for NULL or a window already present.
  void Add(Window* window);
  void Remove(Window* window);
  bool Contains(const Window* window) const;
  // The first registered window whose handle is hwnd; NULL when none.
  Window* Find(HWND hwnd) const;
  void Clear();

  uint32_t GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }
  bool HasHoles() const { return has_holes_; }

 private:
  void Compact();

  std::unique_ptr<Window*[]> items_;
  uint32_t capacity_;
  uint32_t count_;  // entries in use, holes included
  bool has_holes_;  // an entry below the last one may be empty
};

}  // namespace ui

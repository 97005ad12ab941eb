/*
 * Keeps window pointers in a flat array that is searched linearly. Removing from the middle leaves
 * a null hole, and Add fills holes before it appends. When count_ is above zero the last counted
 * entry is not null, so the searches stop at the last live window.
 */
#include "ui/window_registry.h"

#include <algorithm>

#include "foundation/base/dcheck.h"
#include "ui/window.h"

namespace ui {

WindowRegistry::WindowRegistry() : capacity_(0), count_(0), has_holes_(false) {}

WindowRegistry::~WindowRegistry() = default;

// Closes the holes in place and keeps the order: [A, null, B] becomes [A, B] with a count of 2.
// Writing in place works because kept does not pass i.
void WindowRegistry::Compact() {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    if (items_[i] != nullptr) items_[kept++] = items_[i];
  }
  std::fill(items_.get() + kept, items_.get() + count_, nullptr);
  count_ = kept;
  has_holes_ = false;
}

void WindowRegistry::Add(Window* window) {
  if (window == nullptr || Contains(window)) return;
  if (count_ == capacity_ && has_holes_) Compact();
  if (count_ == capacity_) {
    // Doubling from 128 reaches 65536 exactly after nine steps, so the capacity does not overshoot
    // the limit.
    if (capacity_ >= kMaxCapacity) return;
    const uint32_t capacity = capacity_ == 0 ? kInitialCapacity : capacity_ * 2;
    std::unique_ptr<Window*[]> items(new Window*[capacity]());
    std::copy(items_.get(), items_.get() + count_, items.get());
    items_ = std::move(items);
    capacity_ = capacity;
  }
  if (has_holes_) {
    for (uint32_t i = 0; i < count_; ++i) {
      if (items_[i] == nullptr) {
        // The flag stays set, as further holes may follow; a later search that finds none clears
        // it.
        items_[i] = window;
        return;
      }
    }
    // The holes were filled or cut off meanwhile: the flag was stale.
    has_holes_ = false;
  }
  BAITWARD_DCHECK(count_ < capacity_);
  items_[count_++] = window;
}

void WindowRegistry::Remove(Window* window) {
  if (window == nullptr) return;
  uint32_t index = 0;
  while (index < count_ && items_[index] != window) ++index;
  if (index == count_) return;
  items_[index] = nullptr;
  if (index + 1 < count_) {
    has_holes_ = true;
    return;
  }
  // The last entry went, so holes just below it are cut off too: removing B from [A, null, B]
  // leaves a count of 1.
  count_ = index;
  while (count_ > 0 && items_[count_ - 1] == nullptr) --count_;
  if (count_ == 0) has_holes_ = false;
}

bool WindowRegistry::Contains(const Window* window) const {
  if (window == nullptr) return false;
  for (uint32_t i = 0; i < count_; ++i) {
    if (items_[i] == window) return true;
  }
  return false;
}

Window* WindowRegistry::Find(HWND hwnd) const {
  for (uint32_t i = 0; i < count_; ++i) {
    // Reads through the stored pointers, so a window must be removed before it is destroyed.
    if (items_[i] != nullptr && items_[i]->GetHandle() == hwnd) return items_[i];
  }
  return nullptr;
}

void WindowRegistry::Clear() {
  items_.reset();
  capacity_ = 0;
  count_ = 0;
  has_holes_ = false;
}

}  // namespace ui

// The thread's window registry: holes, the drop of trailing holes, duplicates, compaction and
// the limit. Unbound window objects serve as entries.
#include "ui/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ui/window.h"

using ui::Window;
using ui::WindowRegistry;

namespace {

// Each row drives a fresh registry through a string of adds and removals, then states the count
// and which windows can still be found. The later tests build a full array by hand to reach
// compaction and the limit.
struct RegistryCase {
  const char* what;
  const char* steps;  // "+n" adds window n, "-n" removes it
  // Places up to the last entry, holes included: after "+0 +1 -0" it is 2 although one window is
  // left.
  uint32_t count;
  const char* present;  // the windows registered afterwards
};

// In the first row "-1" leaves a hole and the count at 3; "-2" then removes the last entry and
// drops both places, so the count becomes 1.
const RegistryCase kCases[] = {
    {"removing the last entry drops the holes before it", "+0 +1 +2 -1 -2", 1, "0"},
    {"a hole below the last entry is filled first", "+0 +1 +2 -1 +3", 3, "0 2 3"},
    {"an add after the trailing holes went appends", "+0 +1 +2 -1 -2 +3", 2, "0 3"},
    {"adding a window twice keeps one entry", "+0 +0 +1 +1", 2, "0 1"},
    {"removing a stranger changes nothing", "+0 -5", 1, "0"},
    {"removing everything empties the registry", "+0 +1 -0 -1", 0, ""},
    {"the first entry removed leaves a hole", "+0 +1 -0", 2, "1"},
};

std::vector<int> Numbers(const char* text) {
  std::vector<int> result;
  std::istringstream in(text);
  int n;
  while (in >> n) result.push_back(n);
  return result;
}

TEST(WindowRegistryTest, Table) {
  for (const RegistryCase& c : kCases) {
    std::vector<std::unique_ptr<Window>> windows;
    // Steps may name windows 0 to 7; a larger number would index past the end of this vector.
    for (int i = 0; i < 8; ++i) windows.emplace_back(new Window);
    // Declared after the windows, so it is destroyed first, while the pointers given to it still
    // refer to live objects.
    WindowRegistry registry;
    std::istringstream steps(c.steps);
    std::string step;
    while (steps >> step) {
      Window* w = windows[std::stoi(step.substr(1))].get();
      if (step[0] == '+') {
        registry.Add(w);
      } else {
        registry.Remove(w);
      }
    }
    EXPECT_EQ(c.count, registry.GetCount()) << c.what;
    const std::vector<int> present = Numbers(c.present);
    for (int i = 0; i < 8; ++i) {
      const bool expected = std::find(present.begin(), present.end(), i) != present.end();
      EXPECT_EQ(expected, registry.Contains(windows[i].get())) << c.what << " window " << i;
    }
    EXPECT_FALSE(registry.Contains(nullptr)) << c.what;
  }
}

TEST(WindowRegistryTest, AFullArrayWithHolesIsCompactedBeforeItGrows) {
  std::vector<std::unique_ptr<Window>> windows;
  for (uint32_t i = 0; i <= WindowRegistry::kInitialCapacity; ++i) windows.emplace_back(new Window);
  WindowRegistry registry;
  for (uint32_t i = 0; i < WindowRegistry::kInitialCapacity; ++i) registry.Add(windows[i].get());
  EXPECT_EQ(WindowRegistry::kInitialCapacity, registry.GetCapacity());
  registry.Remove(windows[10].get());
  registry.Remove(windows[20].get());
  registry.Remove(windows[21].get());
  EXPECT_TRUE(registry.HasHoles());
  // count equals capacity with holes: compaction makes room without growing.
  registry.Add(windows[WindowRegistry::kInitialCapacity].get());
  EXPECT_EQ(WindowRegistry::kInitialCapacity, registry.GetCapacity());
  // Three removed and one added. With the holes still counted, the result would be the full
  // capacity.
  EXPECT_EQ(WindowRegistry::kInitialCapacity - 2, registry.GetCount());
  EXPECT_FALSE(registry.HasHoles());
  // A hole below the last entry is filled before anything is appended.
  registry.Remove(windows[30].get());
  // Window 10 was removed earlier, so this is a new entry. It takes the place window 30 left,
  // which keeps the count unchanged; appending would raise it by one.
  registry.Add(windows[10].get());
  EXPECT_EQ(WindowRegistry::kInitialCapacity - 2, registry.GetCount());
  for (uint32_t i = 0; i <= WindowRegistry::kInitialCapacity; ++i) {
    const bool removed = i == 20 || i == 21 || i == 30;
    EXPECT_EQ(!removed, registry.Contains(windows[i].get())) << "window " << i;
  }
}

TEST(WindowRegistryTest, NoWindowBeyondTheLimitIsRegistered) {
  // The vector is sized once and never grows, so the element addresses handed to the registry stay
  // valid.
  std::vector<Window> windows(WindowRegistry::kMaxCapacity + 1);
  WindowRegistry registry;
  for (uint32_t i = 0; i < WindowRegistry::kMaxCapacity; ++i) registry.Add(&windows[i]);
  EXPECT_EQ(WindowRegistry::kMaxCapacity, registry.GetCount());
  EXPECT_EQ(WindowRegistry::kMaxCapacity, registry.GetCapacity());
  // An add at the limit is dropped without an exception, and the entries already there must
  // survive it.
  registry.Add(&windows[WindowRegistry::kMaxCapacity]);
  EXPECT_FALSE(registry.Contains(&windows[WindowRegistry::kMaxCapacity]));
  EXPECT_EQ(WindowRegistry::kMaxCapacity, registry.GetCount());
  EXPECT_TRUE(registry.Contains(&windows[WindowRegistry::kMaxCapacity - 1]));
  registry.Clear();
  EXPECT_EQ(0u, registry.GetCount());
  EXPECT_FALSE(registry.Contains(&windows[0]));
}

}  // namespace

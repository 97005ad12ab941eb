/*
 * Reorders an int array in place by swaps alone, so the values themselves stay the same.
 */
#include "windows/about/shuffle_indices.h"

#include <cstdlib>
#include <utility>

#include "foundation/base/platform.h"

namespace windows {

void ShuffleIndices(int* a, int n) {
  if (a == nullptr || n < 2) return;
  std::srand(GetTickCount());
  for (int i = 0; i < n; ++i) std::swap(a[i], a[std::rand() % n]);
}

}  // namespace windows

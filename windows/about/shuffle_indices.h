// The order in which the About window lists its credits: a shuffle seeded with the tick count,
// so that two openings a tick apart list the names differently. Any thread (the C library's
// generator is per thread with this runtime).
#pragma once

namespace windows {

// Nothing for n below 2; otherwise each a[i], i from 0 to n - 1, is swapped with a[rand() % n]
// after srand(GetTickCount()).
void ShuffleIndices(int* a, int n);

}  // namespace windows

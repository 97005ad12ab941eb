// Checks of the invariants that comments state, in test builds. BAITWARD_DCHECK(cond) and
// BAITWARD_DCHECK_MSG(cond, message) stop the process when cond is false: they write the
// file, the line and the condition (and the message) to standard error and abort, the way
// SQLite's assert does; under Wine that ends the process with a failure status.
//
// The checks are on when BAITWARD_DCHECKS is 1, which the CMake option of the same name sets
// for every target (on by default: the tests and the component built by scripts/build check;
// a build to ship turns it off). Off, cond is compiled but not evaluated, so a check costs
// nothing and may not carry a side effect the code relies on.
//
// Use them where a broken invariant would corrupt memory or loop: a scan position that must
// stay inside its text, a lent buffer that must be long enough, a count that must not go
// below zero. Hostile input is never caught with a check: it is handled and reported.
// Any thread may check; a failure ends the whole process.
#pragma once

#ifndef BAITWARD_DCHECKS
#define BAITWARD_DCHECKS 0
#endif

#if BAITWARD_DCHECKS

#include <cstdio>
#include <cstdlib>

namespace base {

[[noreturn]] inline void DcheckFailed(const char* file, int line, const char* condition,
                                      const char* message) {
  std::fprintf(stderr, "%s:%d: invariant failed: %s%s%s\n", file, line, condition,
               message ? ": " : "", message ? message : "");
  std::fflush(stderr);
  std::abort();
}

}  // namespace base

#define BAITWARD_DCHECK(cond) \
  ((cond) ? static_cast<void>(0) : ::base::DcheckFailed(__FILE__, __LINE__, #cond, nullptr))
#define BAITWARD_DCHECK_MSG(cond, message) \
  ((cond) ? static_cast<void>(0) : ::base::DcheckFailed(__FILE__, __LINE__, #cond, (message)))

#else

#define BAITWARD_DCHECK(cond) static_cast<void>(sizeof(!(cond)))
#define BAITWARD_DCHECK_MSG(cond, message) static_cast<void>(sizeof(!(cond)) + sizeof(message))

#endif

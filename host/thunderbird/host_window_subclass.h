// The subclassing of the mail client's command window: the window procedure is replaced
// with SetWindowLongPtrW and the previous one saved; every message the component does not
// consume goes on to it through CallWindowProcW.
//
// Taking the procedure back follows one rule: the saved procedure is put back only while ours
// is still the window's procedure. When another subclasser came later, its procedure saved
// ours; putting the old one back would cut it out of the chain, so ours stays in as a pass-
// through, which a later attach to the same window reuses instead of subclassing it a second
// time (a second subclassing would save our own procedure as its previous one and recurse).
// The saved procedure of a window is forgotten when the window is destroyed.
//
// Threads: the user-interface thread that owns the windows. The records are process-wide;
// the component's code stays loaded while any of them exists (the module never unloads).
#pragma once

#include "foundation/base/platform.h"

namespace host {

class HostWindowSubclass {
 public:
  // The most windows that hold a record at once; an attach beyond it fails.
  static constexpr int kMaxWindows = 8;

  // Makes procedure the window's procedure and saves the previous one; true on success and
  // when procedure is already in the window's chain from an earlier Install.
  [[nodiscard]] static bool Install(HWND window, WNDPROC procedure);
  // Puts the saved procedure back when procedure is still the window's own and forgets the
  // record (true); otherwise procedure stays in the chain as a pass-through (false).
  static bool Remove(HWND window, WNDPROC procedure);
  // The window is being destroyed: its record goes.
  static void Forget(HWND window);
  // The saved procedure of window; NULL without a record.
  static WNDPROC GetSaved(HWND window);
  // The message to the saved procedure (DefWindowProcW without one).
  static LRESULT CallSaved(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace host

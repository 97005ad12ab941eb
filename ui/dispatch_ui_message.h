// Dispatching for the toolkit's own modal loops: DispatchMessageW, after which an exception
// that a toolkit window procedure threw meanwhile is rethrown to the loop's owner. The plain
// DispatchMessageW of a host's loop drops such exceptions instead.
#pragma once

#include "foundation/base/platform.h"

namespace ui {

LRESULT DispatchUiMessage(const MSG& msg);

}  // namespace ui

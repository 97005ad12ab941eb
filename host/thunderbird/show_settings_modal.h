// The settings window, run modally by the component's ShowSettings. Until the window itself
// is built this returns at once.
#pragma once

namespace host {

void ShowSettingsModal();

}  // namespace host

// The settings window, run modally by the component's ShowSettings (windows/settings_window).
#pragma once

namespace host {

void ShowSettingsModal();

}  // namespace host

/*
 * Forwards to the settings window's own function; the windows:: qualifier keeps the call from
 * recursing into itself.
 */
#include "host/thunderbird/show_settings_modal.h"

#include "windows/settings_window/settings_window.h"

namespace host {

void ShowSettingsModal() { windows::ShowSettingsModal(); }

}  // namespace host

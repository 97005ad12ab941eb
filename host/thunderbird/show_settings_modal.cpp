#include "host/thunderbird/show_settings_modal.h"

namespace host {

void ShowSettingsModal() {}

}  // namespace host

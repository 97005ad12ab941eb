#include "foundation/settings/settings.h"

namespace base {
namespace {

// Constructed by the module's static initialisers, after the shared empty strings (which
// are zero-initialised and need no constructor).
Settings g_settings;

}  // namespace

Settings& GlobalSettings() { return g_settings; }

}  // namespace base

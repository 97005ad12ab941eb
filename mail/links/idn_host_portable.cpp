// Builds without the system's IDNA conversion (the native analysis build): hosts outside
// ASCII stay as they are written.
#if !defined(_WIN32)

#include "mail/links/idn_host.h"

namespace mail {

bool ConvertHostToAscii(std::wstring&) { return false; }

}  // namespace mail

#endif  // !_WIN32

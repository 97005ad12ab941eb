// The ASCII form of a host name written with characters outside ASCII, as browsers look it
// up (IDNA with nameprep: "p\u0430ypal.example" becomes "xn--pypal-4ve.example", full-width
// digits and ideographic full stops become ASCII). The Windows build asks the system
// (IdnToAscii, no flags, so code points unassigned in Unicode 3.2 fail); a build without it
// leaves every host as it is. Any thread; no state.
#pragma once

#include <string>

namespace mail {

// Replaces host by its ASCII form; false (host unchanged) when it cannot be converted.
bool ConvertHostToAscii(std::wstring& host);

}  // namespace mail

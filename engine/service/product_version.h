// The component's own version, read from the version resource of its module (the module of
// base::GetComponentModule), as the version request and the About window show it: four
// decimal numbers joined by "." (high and low word of the high part, then of the low part).
// Any thread; each call reads the file's resource afresh.
#pragma once

#include <cstdint>

namespace engine {

// The product version text of the component (a new array of 255 bytes, freed by the caller
// with delete[]) and its two 32-bit parts; NULL, the parts untouched, when the version
// cannot be read.
[[nodiscard]] char* GetProductVersionText(uint32_t* high, uint32_t* low);
// The same text alone.
[[nodiscard]] char* GetProductVersionString();

// The product (or file) version of the file at path from its VS_FIXEDFILEINFO; false when
// the file has no readable version resource. Parts may be NULL.
[[nodiscard]] bool GetProductVersion(const wchar_t* path, uint32_t* high, uint32_t* low);
[[nodiscard]] bool GetFileVersion(const wchar_t* path, uint32_t* high, uint32_t* low);

}  // namespace engine

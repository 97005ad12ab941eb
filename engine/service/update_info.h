// The record of the web service's version answer (the autoUpdate document): built empty by
// the caller, filled by ParseUpdateXml, freed by the caller with the texts it owns. One
// thread at a time (the user-interface thread).
#pragma once

#include <cstdint>

namespace engine {

struct UpdateInfo {
  UpdateInfo() = default;
  ~UpdateInfo();
  UpdateInfo(const UpdateInfo&) = delete;
  UpdateInfo& operator=(const UpdateInfo&) = delete;

  // Replaces an owned text with a copy of text (NULL empties it); false, field NULL, when
  // memory runs out.
  static bool SetText(wchar_t** field, const wchar_t* text);

  wchar_t* name = nullptr;          // the name element
  wchar_t* versionText = nullptr;   // the version element as written
  wchar_t* updateUrl = nullptr;     // the updateUrl element
  uint32_t packageSize = 0;         // bytes; 0 when absent
  wchar_t* packageSizeText = nullptr;  // the size for display ("3.0 MB")
  bool versionValid = false;        // the version had the full form of four numbers
  uint32_t offeredHigh = 0;         // first number * 65536 + second
  uint32_t offeredLow = 0;          // third number * 65536 + fourth
};

// The offered version from its text: at most four runs of decimal digits, "." after each of
// the first three and the end of the text after the fourth. The first two numbers give
// offeredHigh, the last two offeredLow, each part stored once both of its numbers are read;
// versionValid once all four are. A parse that stops early keeps what was stored. A number
// above 65535 stops it too: it has no place in a 16-bit word.
void ParseOfferedVersion(const wchar_t* text, UpdateInfo* info);

// The package size from its decimal text (digits from the start; none, or a number above
// 4294967295, gives 0) and its display text: "%.1f MB" above 1 MB, else "%.1f kB" above
// 1 kB, else "%u B"; no text for a size of 0.
void SetPackageSize(const wchar_t* text, UpdateInfo* info);

}  // namespace engine

// The stand-in's country names: ISO 3166 code, English name, German name (Windows-1252, the
// ANSI code page the component widens 8-bit texts with). A sample of the countries, not all.
#pragma once

#include <cstddef>

namespace whois_stand_in {

struct CountryNameRow {
  const char* code;
  const char* english;
  const char* german;
};

extern const CountryNameRow kCountryNameRows[];
extern const size_t kCountryNameRowCount;

}  // namespace whois_stand_in

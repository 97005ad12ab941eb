// The string module of the reports tests: the component's tables in the test program's own
// module, in the language a test chooses.
#pragma once

#include "foundation/base/platform.h"
#include "foundation/base/resource_module.h"

namespace windows {
namespace report_test {

constexpr LANGID kEnglish = 1033;
constexpr LANGID kGerman = 1031;

// Makes the texts come from the test program in language from here on.
inline void UseLanguage(LANGID language) {
  static base::ResourceModule module(GetModuleHandleW(nullptr), kEnglish);
  module = base::ResourceModule(GetModuleHandleW(nullptr), language);
  base::SetStringModule(&module);
}

}  // namespace report_test
}  // namespace windows

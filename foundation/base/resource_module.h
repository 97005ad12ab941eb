// Resources of one module in one language: raw resource data, string-table entries and (in the
// image loader) PNG images. Every user-interface text of the component is fetched this way.
//
// String-table layout: entry n lies in the RT_STRING block named n / 16 + 1 as entry n mod 16;
// a block is 16 entries, each a 16-bit count followed by that many UTF-16 units, unterminated.
//
// The operations throw base::win32::Error for a missing or unloadable resource and
// base::core::Exception for data that cannot be read or a block shorter than its entries
// claim. LoadResString is the non-throwing loader that the rest of the system uses.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"
#include "foundation/base/ref_string.h"

namespace ui {
class Image;
}  // namespace ui

namespace base {

class ResourceModule {
 public:
  ResourceModule(HMODULE module, LANGID language) : module_(module), language_(language) {}

  HMODULE GetModule() const { return module_; }
  LANGID GetLanguage() const { return language_; }

  // Locates, loads and locks one resource of the module's language.
  void FindResourceData(const wchar_t* name, const wchar_t* type, const void** data,
                        uint32_t* size) const;

  // Count and first unit of one string-table entry; the entry is not terminated.
  uint32_t FindString(uint32_t id, const wchar_t** text) const;

  // Copies at most size - 1 units of the entry and terminates them. Returns the entry's full
  // count, also when the copy was cut, so a null buffer asks for the size.
  int LoadString(uint32_t id, wchar_t* buffer, uint32_t size) const;

  RefStringW GetString(uint32_t id) const;
  RefStringW GetStringDirect(uint32_t id) const;

  // The entry converted to codePage; returns the bytes the whole conversion needs (without
  // the terminator), 0 when nothing converts.
  uint32_t LoadStringA(uint32_t id, char* buffer, uint32_t size, uint32_t codePage) const;
  RefStringA GetStringA(uint32_t id, uint32_t codePage) const;

  // The IMAGE resource id decoded as PNG; an empty block gives the empty image, a missing one
  // throws as FindResourceData does. Defined in the toolkit (ui/resource_image.cpp), which
  // links libpng: callers link the ui library.
  ui::Image LoadImage(uint16_t id) const;

 private:
  HMODULE module_;
  LANGID language_;
};

// The process-wide module that LoadResString reads; null until the check engine sets it. The
// object pointed to is rewritten in place when the user switches the language.
void SetStringModule(ResourceModule* module);
ResourceModule* GetStringModule();

// A new terminated copy of entry id in the current language (*text, freed with delete[]).
// Never throws: a missing module, block or memory gives false and a null *text. An unused
// entry of an existing block gives true and an empty text.
bool LoadResString(uint32_t id, wchar_t** text);

}  // namespace base

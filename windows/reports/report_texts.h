// Texts and images of the report windows as the report manager hands them to the library:
// string-table entries and IMAGE resources of the manager's resource module, the few texts it
// composes, and the 8-bit form of a domain. User-interface thread; nothing here keeps state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/domain_info/owned_text.h"
#include "foundation/base/resource_module.h"

namespace windows {

// Entry id of the module's string table in its language; null when the module is null, the
// entry cannot be loaded or is empty. Never throws.
engine::OwnedText LoadReportText(const base::ResourceModule* resources, uint32_t id);

// The text or the fallback; the text itself when it is not null.
inline const wchar_t* TextOr(const engine::OwnedText& text, const wchar_t* fallback) {
  return text ? text.get() : fallback;
}
inline const wchar_t* TextOr(const wchar_t* text, const wchar_t* fallback) {
  return text ? text : fallback;
}

// The format with its first "%d" or "%u" replaced by value, cut to at most maxUnits units
// (the number is never read as a printf format). A format without one is copied.
engine::OwnedText ReplaceNumber(const wchar_t* format, uint32_t value, size_t maxUnits);

// Every "\n" with a "\r" before it (also one that has one already), in one pass.
std::wstring WithCarriageReturns(const wchar_t* text);

// The PNG bytes of an IMAGE resource (a name or MAKEINTRESOURCE id). Throws as
// ResourceModule::FindResourceData does when the module has no such image.
struct ImageBytes {
  const void* data = nullptr;
  uint32_t size = 0;
};
ImageBytes FindImage(const base::ResourceModule* resources, const wchar_t* name);
// The same without throwing: empty when the image cannot be found.
ImageBytes FindImageOrNone(const base::ResourceModule* resources, const wchar_t* name);

// text in the thread's ANSI code page, as the cache keys its domains. False for a null or
// empty text and for one the code page cannot write exactly.
bool NarrowExactly(const wchar_t* text, std::string* narrow);

}  // namespace windows

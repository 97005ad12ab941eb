/*
 * Finds resources of one module and language and serves string-table entries as UTF-16 or in a
 * code page. The string functions go through FindString, which gets its block from
 * FindResourceData and walks it to the entry. GetString and GetStringA call their buffer-filling
 * counterpart twice, first for the size and then for the text, while GetStringDirect needs one
 * lookup. LoadResString makes the same two passes on the process-wide module and turns exceptions
 * into false.
 */
#include "foundation/base/resource_module.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/base/exception.h"
#include "foundation/base/win32_error.h"

namespace base {

namespace {

std::atomic<ResourceModule*> g_stringModule{nullptr};

uint32_t ReadCount(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

}  // namespace

void ResourceModule::FindResourceData(const wchar_t* name, const wchar_t* type,
                                      const void** data, uint32_t* size) const {
  *data = nullptr;
  *size = 0;
  HRSRC found = FindResourceExW(module_, type, name, language_);
  if (!found) throw win32::Error();
  HGLOBAL loaded = LoadResource(module_, found);
  if (!loaded) throw win32::Error();
  const void* locked = LockResource(loaded);
  if (!locked) throw win32::Error();
  const DWORD bytes = SizeofResource(module_, found);
  if (IsBadReadPtr(locked, bytes)) throw core::Exception();
  *data = locked;
  *size = bytes;
}

uint32_t ResourceModule::FindString(uint32_t id, const wchar_t** text) const {
  *text = nullptr;
  // Blocks are numbered from 1: id 35 is entry 3 of block 3, and id 16 is entry 0 of block 2.
  const WORD block = static_cast<WORD>(id / 16 + 1);
  const uint32_t entry = id % 16;
  const void* data = nullptr;
  uint32_t size = 0;
  FindResourceData(MAKEINTRESOURCEW(block), RT_STRING, &data, &size);
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint32_t left = size;
  // Entries vary in length, so those before the target must be stepped over one by one. The loop
  // ends at entry 15 at the latest, or throws when the block runs short.
  for (uint32_t i = 0;; ++i) {
    if (left < 2) throw core::Exception();
    const uint32_t count = ReadCount(p);
    p += 2;
    left -= 2;
    // Compared in whole units: 7 bytes left hold 3, so a count of 4 throws before the pointer
    // moves past the block.
    if (left / 2 < count) throw core::Exception();
    if (i == entry) {
      *text = reinterpret_cast<const wchar_t*>(p);
      return count;
    }
    p += count * 2;
    left -= count * 2;
  }
}

int ResourceModule::LoadString(uint32_t id, wchar_t* buffer, uint32_t size) const {
  // Done before the lookup, so that a throw leaves the caller an empty string.
  if (buffer && size != 0) buffer[0] = 0;
  const wchar_t* text = nullptr;
  const uint32_t count = FindString(id, &text);
  if (count >= 1 && buffer && size >= 2) {
    // One unit is kept for the terminator: with size 4, a 10-unit entry has 3 units copied, and 10
    // is still returned.
    const uint32_t copy = count < size - 1 ? count : size - 1;
    std::memcpy(buffer, text, copy * sizeof(wchar_t));
    buffer[copy] = 0;
  }
  return static_cast<int>(count);
}

RefStringW ResourceModule::GetString(uint32_t id) const {
  RefStringW result;
  const int count = LoadString(id, nullptr, 0);
  if (count > 0) {
    wchar_t* buffer = result.GetBuffer(count + 1);
    try {
      LoadString(id, buffer, static_cast<uint32_t>(count) + 1);
    } catch (...) {
      // The lent buffer must be given back before unwinding destroys result, as a lent block is
      // not freed.
      result.ReleaseBuffer(0);
      throw;
    }
    result.ReleaseBuffer(count);
  }
  return result;
}

RefStringW ResourceModule::GetStringDirect(uint32_t id) const {
  const wchar_t* text = nullptr;
  const uint32_t count = FindString(id, &text);
  return RefStringW(text, static_cast<int>(count));
}

uint32_t ResourceModule::LoadStringA(uint32_t id, char* buffer, uint32_t size,
                                     uint32_t codePage) const {
  if (buffer && size != 0) buffer[0] = 0;
  const wchar_t* text = nullptr;
  const uint32_t count = FindString(id, &text);
  if (count == 0) return 0;
  const int units = static_cast<int>(count);
  const int needed = WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return 0;
  if (buffer && size >= 2) {
    const uint32_t capped = size < static_cast<uint32_t>(INT_MAX) ? size : INT_MAX;
    const int room = static_cast<int>(capped - 1);
    int written = 0;
    if (needed <= room) {
      written = WideCharToMultiByte(codePage, 0, text, units, buffer, room, nullptr, nullptr);
    } else {
      // The system converts all or nothing: convert whole, then keep what fits.
      std::unique_ptr<char[]> whole(new char[needed]);
      written = WideCharToMultiByte(codePage, 0, text, units, whole.get(), needed, nullptr,
                                    nullptr);
      if (written > room) written = room;
      if (written > 0) std::memcpy(buffer, whole.get(), static_cast<size_t>(written));
    }
    buffer[written > 0 ? written : 0] = 0;
  }
  return static_cast<uint32_t>(needed);
}

RefStringA ResourceModule::GetStringA(uint32_t id, uint32_t codePage) const {
  RefStringA result;
  const uint32_t needed = LoadStringA(id, nullptr, 0, codePage);
  if (needed > 0) {
    const int count = static_cast<int>(needed);
    char* buffer = result.GetBuffer(count + 1);
    try {
      // The extra byte makes the room equal to needed, so the text is converted straight into the
      // buffer.
      LoadStringA(id, buffer, needed + 1, codePage);
    } catch (...) {
      result.ReleaseBuffer(0);
      throw;
    }
    result.ReleaseBuffer(count);
  }
  return result;
}

void SetStringModule(ResourceModule* module) { g_stringModule.store(module); }

ResourceModule* GetStringModule() { return g_stringModule.load(); }

bool LoadResString(uint32_t id, wchar_t** text) {
  *text = nullptr;
  // Read once, so both passes below use the same object even if the pointer is replaced meanwhile.
  const ResourceModule* module = g_stringModule.load();
  if (!module) return false;
  wchar_t* copy = nullptr;
  try {
    const int count = module->LoadString(id, nullptr, 0);
    // The extra unit holds the terminator, so an unused entry still gets a one-unit buffer with an
    // empty text.
    copy = new wchar_t[static_cast<size_t>(count) + 1];
    module->LoadString(id, copy, static_cast<uint32_t>(count) + 1);
    *text = copy;
    return true;
  } catch (...) {
    delete[] copy;
    *text = nullptr;
    return false;
  }
}

}  // namespace base

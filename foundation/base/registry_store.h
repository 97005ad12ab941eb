// A ValueStore over one registry key. Load reads REG_SZ, REG_BINARY, REG_DWORD and REG_QWORD
// values (the integers as signed 64-bit values); Save writes strings as REG_SZ, binaries as
// REG_BINARY and integers as REG_DWORD when they fit 32 bits, else REG_QWORD. Values with
// more than 8192 bytes of data or names longer than 8191 characters are skipped on load.
// The store has no lock of its own: the set's lock, held by LoadFrom and SaveTo, serialises
// its use.
#pragma once

#include "foundation/base/counted_ptr.h"
#include "foundation/base/platform.h"
#include "foundation/base/ref_string.h"
#include "foundation/base/scoped_handle.h"
#include "foundation/base/value_store.h"

namespace base {

class RegistryStore : public ValueStore {
 public:
  static CountedPtr<RegistryStore> Create(const RefStringW& path, HKEY root);

  ~RegistryStore() override;

  // Throws base::win32::Error when the key cannot be opened (ERROR_FILE_NOT_FOUND when it
  // does not exist) or a value cannot be read, base::core::Exception for a REG_DWORD or
  // REG_QWORD of the wrong size. A requested name that the key lacks is skipped. Values read
  // before a failure stay in the set.
  void Load(ValueSet* set, const wchar_t* const* names, int count) override;
  // Creates the key when it does not exist. Throws base::win32::Error on failure; values
  // written before it stay written.
  void Save(ValueSet* set, const wchar_t* const* names, int count) override;

  static constexpr DWORD kDataBufferSize = 8192;
  static constexpr DWORD kNameBufferChars = 8192;

 private:
  RegistryStore(const RefStringW& path, HKEY root);

  HKEY root_;
  RefStringW path_;
  ScopedRegistryKey open_key_;  // only while Load or Save runs
};

}  // namespace base

/*
 * Copies values between a ValueSet and one registry key, in either direction. Load and Save each
 * open the key with just the access they need, hand it to open_key_ and let a local OpenKey close
 * it on return or throw. Load turns raw data into a value through ValueOfData; Save picks the
 * registry type from the value's own type. In both, a null name list or a zero count means the
 * whole key or set, not nothing.
 */
#include "foundation/base/registry_store.h"

#include <cstring>
#include <vector>

#include "foundation/base/exception.h"
#include "foundation/base/value_set.h"
#include "foundation/base/win32_error.h"

namespace base {
namespace {

// Closes the store's open key however the operation ends.
class OpenKey {
 public:
  explicit OpenKey(ScopedRegistryKey* key) : key_(key) {}
  ~OpenKey() { key_->Reset(); }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

 private:
  ScopedRegistryKey* key_;
};

// Load drops the empty ValueRef returned for other registry types, so they never reach the set.
ValueRef ValueOfData(DWORD type, const BYTE* data, DWORD size) {
  switch (type) {
    case REG_SZ: {
      DWORD chars = size / 2;
      // Stored text may or may not include its terminator, so one trailing NUL is dropped: 8 bytes
      // holding abc and a NUL give 4 units, then 3. An odd last byte is lost in the division
      // above.
      if (chars > 0 && data[2 * chars - 1] == 0 && data[2 * chars - 2] == 0) --chars;
      RefStringW text;
      if (chars > 0) {
        wchar_t* buffer = text.GetBuffer(static_cast<int>(chars) + 1);
        std::memcpy(buffer, data, chars * 2);
        text.ReleaseBuffer(static_cast<int>(chars));
      }
      return Value::CreateString(text);
    }
    case REG_BINARY:
      return Value::CreateBinary(data, size);
    case REG_DWORD: {
      if (size != 4) throw core::Exception();
      uint32_t number;
      std::memcpy(&number, data, 4);
      // The high half is zero, so a stored 0xFFFFFFFF becomes 4294967295 and not -1.
      return Value::CreateInt64(number, 0);
    }
    case REG_QWORD: {
      if (size != 8) throw core::Exception();
      uint64_t number;
      std::memcpy(&number, data, 8);
      return Value::CreateInt64(static_cast<uint32_t>(number),
                                static_cast<uint32_t>(number >> 32));
    }
    default:
      return ValueRef();
  }
}

}  // namespace

RegistryStore::RegistryStore(const RefStringW& path, HKEY root)
    : root_(root), path_(path) {}

RegistryStore::~RegistryStore() = default;  // an open key is closed by its owner

CountedPtr<RegistryStore> RegistryStore::Create(const RefStringW& path, HKEY root) {
  return CountedPtr<RegistryStore>::Adopt(new RegistryStore(path, root));
}

void RegistryStore::Load(ValueSet* set, const wchar_t* const* names, int count) {
  if (!set) return;
  if (!names) count = 0;
  HKEY key = nullptr;
  LONG rc = RegOpenKeyExW(root_, path_.GetString(), 0, KEY_QUERY_VALUE, &key);
  if (rc != ERROR_SUCCESS) throw win32::Error(static_cast<uint32_t>(rc));
  open_key_.Reset(key);
  // Declared as soon as the key is stored, so the throws below still close it; the raw key stays
  // usable until then.
  OpenKey closer(&open_key_);

  std::vector<BYTE> data(kDataBufferSize);
  std::vector<wchar_t> nameBuffer(count == 0 ? kNameBufferChars : 0);
  // With no names the loop has no bound of its own; it ends when the enumeration reports
  // ERROR_NO_MORE_ITEMS.
  for (int i = 0; count == 0 || i < count; ++i) {
    DWORD type = 0;
    // The call overwrites size with the length it found, so the full capacity must be set again on
    // each pass; nameChars below is reset for the same reason.
    DWORD size = kDataBufferSize;
    const wchar_t* name;
    if (count != 0) {
      name = names[i];
      rc = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    } else {
      DWORD nameChars = kNameBufferChars;
      rc = RegEnumValueW(key, static_cast<DWORD>(i), nameBuffer.data(), &nameChars, nullptr,
                         &type, data.data(), &size);
      name = nameBuffer.data();
    }
    if (rc == ERROR_NO_MORE_ITEMS) break;
    // One absent or oversized value does not end the load; the index still moves on to the next.
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) throw win32::Error(static_cast<uint32_t>(rc));
    if (size == 0 || size > kDataBufferSize) continue;
    const ValueRef value = ValueOfData(type, data.data(), size);
    if (value) set->Set(name, value);
  }
}

void RegistryStore::Save(ValueSet* set, const wchar_t* const* names, int count) {
  if (!set) return;
  if (!names) count = 0;
  HKEY key = nullptr;
  LONG rc = RegOpenKeyExW(root_, path_.GetString(), 0, KEY_SET_VALUE, &key);
  // Only a missing key is created; another failure, such as denied access, is thrown below.
  if (rc == ERROR_FILE_NOT_FOUND)
    rc = RegCreateKeyExW(root_, path_.GetString(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_SET_VALUE, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) throw win32::Error(static_cast<uint32_t>(rc));
  open_key_.Reset(key);
  OpenKey closer(&open_key_);

  const int total = count != 0 ? count : set->GetCount();
  for (int i = 0; i < total; ++i) {
    // Lives for the whole pass because name may point into it until the value is written.
    RefStringW pairName;
    ValueRef value;
    const wchar_t* name;
    if (count != 0) {
      name = names[i];
      value = set->Get(name);
    } else {
      value = set->GetAt(i, &pairName);
      name = pairName.GetString();
    }
    switch (value.GetType()) {
      case kValueBinary: {
        uint32_t size = 0;
        const uint8_t* data = value.GetBinary(&size);
        rc = RegSetValueExW(key, name, 0, REG_BINARY, data, size);
        break;
      }
      case kValueString: {
        uint32_t size = 0;
        const wchar_t* chars = value.GetStringBytes(&size);
        rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(chars),
                            size);
        break;
      }
      case kValueInt64:
      case kValueUInt64: {
        uint32_t width = 0;
        const uint64_t number = static_cast<uint64_t>(value.GetIntegerWidth(&width));
        if (width <= 4) {
          const uint32_t low = static_cast<uint32_t>(number);
          rc = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&low),
                              4);
        } else {
          rc = RegSetValueExW(key, name, 0, REG_QWORD,
                              reinterpret_cast<const BYTE*>(&number), 8);
        }
        break;
      }
      default:
        continue;  // no value under that name, or a type the registry form lacks
    }
    if (rc != ERROR_SUCCESS) throw win32::Error(static_cast<uint32_t>(rc));
  }
}

}  // namespace base

// The persistence interface of a ValueSet, held through counted pointers.
#pragma once

#include <atomic>
#include <cstdint>

namespace base {

class ValueSet;

class ValueStore {
 public:
  virtual ~ValueStore();
  // Read values into set / write values of set. names holds count zero-terminated value
  // names; count 0 (or null names) means every value. Failures are thrown.
  virtual void Load(ValueSet* set, const wchar_t* const* names, int count) = 0;
  virtual void Save(ValueSet* set, const wchar_t* const* names, int count) = 0;

  void AddRef();
  void Release();  // 0 deletes the store

 protected:
  ValueStore();

 private:
  ValueStore(const ValueStore&) = delete;
  ValueStore& operator=(const ValueStore&) = delete;

  std::atomic<int32_t> refs_;
};

}  // namespace base

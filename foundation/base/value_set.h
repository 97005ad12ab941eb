// A named set of typed values in insertion order, guarded by its own lock. Names compare
// case-sensitively. A set is always held through counted pointers (Create, AddRef, Release).
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/base/counted_ptr.h"
#include "foundation/base/locks.h"
#include "foundation/base/ref_string.h"
#include "foundation/base/value.h"

namespace base {

class ValueStore;

class ValueSet {
 public:
  static CountedPtr<ValueSet> Create();

  void AddRef();
  void Release();  // 0 deletes the set

  // The value of the first pair with that name; null when there is none.
  ValueRef Get(const wchar_t* name);
  // Replaces the value of the pair with that name in its place, or appends a new pair.
  void Set(const wchar_t* name, const ValueRef& value);

  // With a buffer: copies min(size, value size) bytes and returns that count (a size below 0
  // copies nothing); with a null buffer: the value's size. 0 when the name is absent or its
  // value is not binary.
  uint32_t GetBinary(const wchar_t* name, void* buffer, int size);
  void SetBinary(const wchar_t* name, const void* data, uint32_t size);
  void SetString(const wchar_t* name, const RefStringW& text);
  void SetInt64(const wchar_t* name, int64_t number);
  void SetUInt64(const wchar_t* name, uint64_t number);
  RefStringW GetString(const wchar_t* name);
  int64_t GetInt64(const wchar_t* name);
  uint64_t GetUInt64(const wchar_t* name);

  // These two take no lock: they are for a caller that holds it, as a store does while
  // SaveTo runs. An index outside 0..GetCount()-1 gives null and an empty name.
  int GetCount() const;
  ValueRef GetAt(int index, RefStringW* name) const;

  // Hold the set's lock for the whole store operation; the store's calls back into the set
  // enter it again on the same thread. names: count value names; count 0: every value.
  void LoadFrom(ValueStore* store, const wchar_t* const* names, int count);
  void SaveTo(ValueStore* store, const wchar_t* const* names, int count);

 private:
  ValueSet();
  ~ValueSet();
  ValueSet(const ValueSet&) = delete;
  ValueSet& operator=(const ValueSet&) = delete;

  int Find(const wchar_t* name) const;

  std::atomic<int32_t> refs_;
  CriticalSection section_;
  std::vector<std::pair<RefStringW, ValueRef>> pairs_;
};

}  // namespace base

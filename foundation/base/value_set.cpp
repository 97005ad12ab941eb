/*
 * Keeps named values in a vector and searches it linearly, so insertion order is preserved and a
 * lookup costs time in proportion to the count. The typed setters build a value and pass it to
 * Set; the typed getters convert what Get returns. Get and Set lock the set themselves, and
 * operations that call them while holding the lock rely on the same thread being able to enter it
 * again.
 */
#include "foundation/base/value_set.h"

#include <cstring>

#include "foundation/base/value_store.h"

namespace base {

ValueSet::ValueSet() : refs_(1) {}
ValueSet::~ValueSet() = default;

CountedPtr<ValueSet> ValueSet::Create() { return CountedPtr<ValueSet>::Adopt(new ValueSet()); }

void ValueSet::AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }

void ValueSet::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

// Takes no lock, so the caller must hold it, and the index is good only while it does. A null name
// is never found.
int ValueSet::Find(const wchar_t* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (lstrcmpW(pairs_[i].first.GetString(), name) == 0) return static_cast<int>(i);
  return -1;
}

ValueRef ValueSet::Get(const wchar_t* name) {
  CountedLock lock(&section_, true);
  const int i = Find(name);
  // The returned reference is counted before the lock is released, so the value outlives a later
  // replacement in the set.
  return i < 0 ? ValueRef() : pairs_[i].second;
}

void ValueSet::Set(const wchar_t* name, const ValueRef& value) {
  if (!name) return;
  CountedLock lock(&section_, true);
  const int i = Find(name);
  if (i >= 0)
    pairs_[i].second = value;
  else
    pairs_.emplace_back(RefStringW(name, -1), value);
}

uint32_t ValueSet::GetBinary(const wchar_t* name, void* buffer, int size) {
  CountedLock lock(&section_, true);
  const ValueRef value = Get(name);
  if (value.GetType() != kValueBinary) return 0;
  const uint32_t have = value.GetBinarySize();
  if (!buffer) return have;
  if (size <= 0) return 0;
  // A 10-byte value read into 4 bytes returns 4, so the result doesn't show that it was cut; a
  // call with a null buffer returns 10.
  const uint32_t n = have < static_cast<uint32_t>(size) ? have : static_cast<uint32_t>(size);
  if (n > 0) std::memcpy(buffer, value.GetBinaryData(), n);
  return n;
}

void ValueSet::SetBinary(const wchar_t* name, const void* data, uint32_t size) {
  Set(name, Value::CreateBinary(data, size));
}

void ValueSet::SetString(const wchar_t* name, const RefStringW& text) {
  Set(name, Value::CreateString(text));
}

void ValueSet::SetInt64(const wchar_t* name, int64_t number) {
  const uint64_t bits = static_cast<uint64_t>(number);
  // Split into halves by bit pattern: -2 becomes low 0xFFFFFFFE and high 0xFFFFFFFF, and ToInt64
  // joins them again.
  Set(name, Value::CreateInt64(static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)));
}

void ValueSet::SetUInt64(const wchar_t* name, uint64_t number) {
  Set(name,
      Value::CreateUInt64(static_cast<uint32_t>(number), static_cast<uint32_t>(number >> 32)));
}

// The conversion runs after Get has left the lock, which works because values are immutable and
// the temporary holds a reference.
RefStringW ValueSet::GetString(const wchar_t* name) { return Get(name).ToString(); }
int64_t ValueSet::GetInt64(const wchar_t* name) { return Get(name).ToInt64(); }
uint64_t ValueSet::GetUInt64(const wchar_t* name) { return Get(name).ToUInt64(); }

int ValueSet::GetCount() const { return static_cast<int>(pairs_.size()); }

ValueRef ValueSet::GetAt(int index, RefStringW* name) const {
  if (index < 0 || index >= GetCount()) {
    if (name) name->Empty();
    return ValueRef();
  }
  if (name) *name = pairs_[index].first;
  return pairs_[index].second;
}

void ValueSet::LoadFrom(ValueStore* store, const wchar_t* const* names, int count) {
  CountedLock lock(&section_, true);
  if (store) store->Load(this, names, count);
}

void ValueSet::SaveTo(ValueStore* store, const wchar_t* const* names, int count) {
  CountedLock lock(&section_, true);
  if (store) store->Save(this, names, count);
}

}  // namespace base

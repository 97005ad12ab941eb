// Reference-counted typed values (binary, string, signed and unsigned 64-bit integers), the
// items of a ValueSet. A value never changes after it is created; ValueRef is the counted
// pointer through which every holder reaches one, and it may be null.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/base/ref_string.h"

namespace base {

enum ValueType : int32_t {
  kValueNone = 0,  // what a null ValueRef reads as
  kValueBinary = 1,
  kValueString = 2,
  kValueInt64 = 3,
  kValueUInt64 = 4,
};

class ValueRef;

class Value {
 public:
  virtual ~Value();
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  // A copy of size bytes; null data or size 0 gives the empty payload (null, 0).
  static ValueRef CreateBinary(const void* data, uint32_t size);
  // Shares the text.
  static ValueRef CreateString(const RefStringW& text);
  static ValueRef CreateInt64(uint32_t low, uint32_t high);
  static ValueRef CreateUInt64(uint32_t low, uint32_t high);

  void AddRef();
  void Release();  // the release that reaches 0 deletes the value

  ValueType GetType() const { return type_; }

 protected:
  explicit Value(ValueType type);

 private:
  std::atomic<int32_t> refs_;
  ValueType type_;
};

class ValueRef {
 public:
  ValueRef() : p_(nullptr) {}
  ValueRef(const ValueRef& other);
  ValueRef(ValueRef&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ~ValueRef();
  ValueRef& operator=(const ValueRef& other);  // adds the new reference before releasing the old
  ValueRef& operator=(ValueRef&& other) noexcept;

  // Takes over the reference that a new value carries.
  static ValueRef Adopt(Value* value);

  explicit operator bool() const { return p_ != nullptr; }
  Value* get() const { return p_; }

  ValueType GetType() const { return p_ ? p_->GetType() : kValueNone; }
  // Type 2: the text; types 3 and 4: decimal (a negative type-3 value with '-'); else empty.
  RefStringW ToString() const;
  // The payload of types 3 and 4, else 0.
  int64_t ToInt64() const;
  uint64_t ToUInt64() const { return static_cast<uint64_t>(ToInt64()); }
  // Type 1: the payload; else null and 0.
  const uint8_t* GetBinaryData() const;
  uint32_t GetBinarySize() const;
  const uint8_t* GetBinary(uint32_t* size) const;
  // Type 2: the characters and length x 2 + 2 bytes (terminator included); else null and 0.
  const wchar_t* GetStringBytes(uint32_t* size) const;
  // ToInt64 and its smallest width in bytes: 8 when the high half is not 0, else 1 below
  // 256, 2 below 65536, else 4 (so a negative type-3 value has width 8).
  int64_t GetIntegerWidth(uint32_t* width) const;

 private:
  Value* p_;
};

}  // namespace base

/*
 * Implements immutable typed values as three private subclasses behind one counted base. The
 * Create functions build a subclass and hand its first reference to a ValueRef; readers go back
 * through the type tag to the subclass, and a null or differently typed value reads as empty or 0.
 * Since payloads stay unchanged after construction, only the reference count needs atomic access.
 */
#include "foundation/base/value.h"

#include <cstring>

namespace base {
namespace {

// Owns its copy of the bytes. data_ and size_ are set together, so an empty payload is the pair
// null and 0.
class BinaryValue : public Value {
 public:
  BinaryValue(const void* data, uint32_t size) : Value(kValueBinary), data_(nullptr), size_(0) {
    if (data && size > 0) {
      data_ = new uint8_t[size];
      std::memcpy(data_, data, size);
      size_ = size;
    }
  }
  ~BinaryValue() override { delete[] data_; }

  uint8_t* data_;
  uint32_t size_;
};

class StringValue : public Value {
 public:
  explicit StringValue(const RefStringW& text) : Value(kValueString), text_(text) {}

  RefStringW text_;
};

// Serves both integer types: the bits are stored alike, and only the type tag tells how ToString
// treats the top bit.
class IntegerValue : public Value {
 public:
  IntegerValue(ValueType type, uint32_t low, uint32_t high)
      : Value(type), low_(low), high_(high) {}

  uint32_t low_;
  uint32_t high_;
};

// The tag check is what makes the static_cast valid, so a subclass must be built with its own tag.
const BinaryValue* AsBinary(const Value* v) {
  return v && v->GetType() == kValueBinary ? static_cast<const BinaryValue*>(v) : nullptr;
}
const StringValue* AsString(const Value* v) {
  return v && v->GetType() == kValueString ? static_cast<const StringValue*>(v) : nullptr;
}
const IntegerValue* AsInteger(const Value* v) {
  return v && (v->GetType() == kValueInt64 || v->GetType() == kValueUInt64)
             ? static_cast<const IntegerValue*>(v)
             : nullptr;
}

}  // namespace

// The count starts at 1 for the creator. Adopt takes over that reference, so adding another there
// would leak the value.
Value::Value(ValueType type) : refs_(1), type_(type) {}
Value::~Value() = default;

ValueRef Value::CreateBinary(const void* data, uint32_t size) {
  return ValueRef::Adopt(new BinaryValue(data, size));
}
ValueRef Value::CreateString(const RefStringW& text) {
  return ValueRef::Adopt(new StringValue(text));
}
ValueRef Value::CreateInt64(uint32_t low, uint32_t high) {
  return ValueRef::Adopt(new IntegerValue(kValueInt64, low, high));
}
ValueRef Value::CreateUInt64(uint32_t low, uint32_t high) {
  return ValueRef::Adopt(new IntegerValue(kValueUInt64, low, high));
}

void Value::AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }

void Value::Release() {
  // fetch_sub returns the count before the subtraction, so 1 means the last reference. The
  // acquire-release order makes other threads' earlier use of the value happen before the delete.
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

ValueRef::ValueRef(const ValueRef& other) : p_(other.p_) {
  if (p_) p_->AddRef();
}

ValueRef::~ValueRef() {
  if (p_) p_->Release();
}

ValueRef& ValueRef::operator=(const ValueRef& other) {
  // On self-assignment, releasing first could delete the value that is about to be kept.
  if (other.p_) other.p_->AddRef();
  Value* old = p_;
  p_ = other.p_;
  if (old) old->Release();
  return *this;
}

ValueRef& ValueRef::operator=(ValueRef&& other) noexcept {
  if (this != &other) {
    Value* old = p_;
    p_ = other.p_;
    other.p_ = nullptr;
    if (old) old->Release();
  }
  return *this;
}

ValueRef ValueRef::Adopt(Value* value) {
  ValueRef result;
  result.p_ = value;
  return result;
}

RefStringW ValueRef::ToString() const {
  if (const StringValue* s = AsString(p_)) return s->text_;
  const IntegerValue* n = AsInteger(p_);
  if (!n) return RefStringW();
  uint64_t magnitude = (uint64_t(n->high_) << 32) | n->low_;
  const bool negative = n->GetType() == kValueInt64 && (n->high_ & 0x80000000u) != 0;
  // Unsigned negation also holds for the lowest int64_t, whose magnitude 2^63 does not fit the
  // signed type. With high 0xFFFFFFFF and low 0xFFFFFFFB the magnitude is 5, giving "-5".
  if (negative) magnitude = 0 - magnitude;
  // Filled from the end. The longest results have 20 characters: 20 digits unsigned, or a sign and
  // 19 digits.
  wchar_t digits[24];
  int pos = 24;
  do {
    digits[--pos] = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits[--pos] = L'-';
  return RefStringW(digits + pos, 24 - pos);
}

int64_t ValueRef::ToInt64() const {
  const IntegerValue* n = AsInteger(p_);
  if (!n) return 0;
  return static_cast<int64_t>((uint64_t(n->high_) << 32) | n->low_);
}

const uint8_t* ValueRef::GetBinaryData() const {
  const BinaryValue* b = AsBinary(p_);
  return b ? b->data_ : nullptr;
}

uint32_t ValueRef::GetBinarySize() const {
  const BinaryValue* b = AsBinary(p_);
  return b ? b->size_ : 0;
}

const uint8_t* ValueRef::GetBinary(uint32_t* size) const {
  const BinaryValue* b = AsBinary(p_);
  if (size) *size = b ? b->size_ : 0;
  return b ? b->data_ : nullptr;
}

const wchar_t* ValueRef::GetStringBytes(uint32_t* size) const {
  const StringValue* s = AsString(p_);
  // Counted in bytes with the terminator: "abc" gives 3 * 2 + 2 = 8, and an empty string gives 2,
  // unlike the 0 of a non-string.
  if (size) *size = s ? static_cast<uint32_t>(s->text_.GetLength()) * 2 + 2 : 0;
  return s ? s->text_.GetString() : nullptr;
}

int64_t ValueRef::GetIntegerWidth(uint32_t* width) const {
  const int64_t value = ToInt64();
  const uint64_t bits = static_cast<uint64_t>(value);
  uint32_t w;
  // The high half is tested first, so -1 gets 8. Then 255 gives 1, 300 gives 2 and 65536 gives 4.
  if ((bits >> 32) != 0)
    w = 8;
  else if (bits < 256)
    w = 1;
  else if (bits < 65536)
    w = 2;
  else
    w = 4;
  if (width) *width = w;
  return value;
}

}  // namespace base

#include "foundation/base/ref_string.h"

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace base {
namespace {

// The shared empty values: all fields zero, a zero first character. Zero-initialised static
// storage, so they are valid before any dynamic initialiser runs.
template <typename Char>
struct EmptyBlock {
  StringRep rep;
  Char zero[2];
};
EmptyBlock<wchar_t> g_emptyW;
EmptyBlock<char> g_emptyA;

template <typename Char>
StringRep* AllocateBlock(int capacity) {
  if (capacity < 1) capacity = 1;  // room for the terminator, always
  if (static_cast<size_t>(capacity) > (SIZE_MAX - StringRep::kHeaderSize) / sizeof(Char))
    throw std::bad_alloc();
  unsigned char* block = new unsigned char[StringRep::kHeaderSize + capacity * sizeof(Char)];
  StringRep* rep = reinterpret_cast<StringRep*>(block);
  new (&rep->refs) std::atomic<int32_t>(1);
  rep->capacity = capacity;
  rep->length = 0;
  rep->Chars<Char>()[0] = 0;
  return rep;
}

// Capacity for a text of newLength characters, terminator included; refuses lengths that
// would not fit the signed 32-bit fields.
int CapacityFor(long long newLength) {
  if (newLength < 0 || newLength >= INT_MAX) throw std::length_error("string too long");
  return static_cast<int>(newLength + 1);
}

}  // namespace

StringRep* StringRep::AllocateW(int capacity) { return AllocateBlock<wchar_t>(capacity); }
StringRep* StringRep::AllocateA(int capacity) { return AllocateBlock<char>(capacity); }

void StringRep::AddRef() {
  if (refs.load(std::memory_order_relaxed) > 0) refs.fetch_add(1, std::memory_order_relaxed);
}

void StringRep::Release() {
  if (refs.load(std::memory_order_acquire) > 0 &&
      refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    refs.~atomic();
    delete[] reinterpret_cast<unsigned char*>(this);
  }
}

template <typename Char>
static int MeasureChars(const Char* p, int max) {
  if (!p) return 0;
  int n = 0;
  if (max < 0) {
    while (p[n] != 0) ++n;
  } else {
    while (n < max && p[n] != 0) ++n;
  }
  return n;
}

int StringLengthW(const wchar_t* p, int max) { return MeasureChars(p, max); }
int StringLengthA(const char* p, int max) { return MeasureChars(p, max); }

namespace {
StringRep* EmptyRepFor(const wchar_t*) { return &g_emptyW.rep; }
StringRep* EmptyRepFor(const char*) { return &g_emptyA.rep; }
StringRep* AllocateFor(const wchar_t*, int capacity) { return StringRep::AllocateW(capacity); }
StringRep* AllocateFor(const char*, int capacity) { return StringRep::AllocateA(capacity); }
}  // namespace

template <typename Char>
StringRep* BasicRefString<Char>::EmptyRep() { return EmptyRepFor(static_cast<const Char*>(nullptr)); }

template <typename Char>
StringRep* BasicRefString<Char>::Allocate(int capacity) {
  return AllocateFor(static_cast<const Char*>(nullptr), capacity);
}

template <typename Char>
int BasicRefString<Char>::Measure(const Char* p, int max) { return MeasureChars(p, max); }

template <typename Char>
BasicRefString<Char>::BasicRefString() : rep_(EmptyRep()) {}

template <typename Char>
BasicRefString<Char>::BasicRefString(const Char* p, int len) : rep_(EmptyRep()) {
  Assign(p, len);
}

template <typename Char>
BasicRefString<Char>::BasicRefString(const BasicRefString& other) : rep_(EmptyRep()) {
  Share(other);
}

template <typename Char>
BasicRefString<Char>::BasicRefString(BasicRefString&& other) noexcept : rep_(EmptyRep()) {
  // A lent-out buffer stays with its borrower, as Share would leave it.
  if (other.rep_->refs.load(std::memory_order_relaxed) >= 1) {
    rep_ = other.rep_;
    other.rep_ = EmptyRep();
  }
}

template <typename Char>
BasicRefString<Char>::~BasicRefString() {
  rep_->Release();
}

template <typename Char>
BasicRefString<Char>& BasicRefString<Char>::operator=(const Char* p) {
  Assign(p, -1);
  return *this;
}

template <typename Char>
BasicRefString<Char>& BasicRefString<Char>::operator=(const BasicRefString& other) {
  Share(other);
  return *this;
}

template <typename Char>
BasicRefString<Char>& BasicRefString<Char>::operator=(BasicRefString&& other) noexcept {
  if (this != &other) {
    if (other.rep_->refs.load(std::memory_order_relaxed) >= 1) {
      // Both references are counted, also when both strings hold the same block.
      StringRep* old = rep_;
      rep_ = other.rep_;
      other.rep_ = EmptyRep();
      old->Release();
    } else {
      Empty();
    }
  }
  return *this;
}

template <typename Char>
void BasicRefString<Char>::Become(StringRep* rep) {
  StringRep* old = rep_;
  rep_ = rep;
  if (old != rep) old->Release();
}

template <typename Char>
void BasicRefString<Char>::Assign(const Char* p, int len) {
  if (len < 0) len = Measure(p, -1);
  if (len == 0 || !p) {
    Empty();
    return;
  }
  StringRep* target = rep_;
  if (!(rep_->refs.load(std::memory_order_relaxed) == 1 && rep_->capacity > len))
    target = Allocate(CapacityFor(len));
  // memmove: p may point into our own block when it is reused in place.
  std::memmove(target->Chars<Char>(), p, static_cast<size_t>(len) * sizeof(Char));
  target->Chars<Char>()[len] = 0;
  target->length = len;
  Become(target);
}

template <typename Char>
void BasicRefString<Char>::Share(const BasicRefString& other) {
  if (other.rep_->refs.load(std::memory_order_relaxed) < 1) {
    Empty();
    return;
  }
  // Counted before the old one is released, so sharing the block already held (a = a, or
  // two copies of one text) keeps its count.
  StringRep* old = rep_;
  other.rep_->AddRef();
  rep_ = other.rep_;
  old->Release();
}

template <typename Char>
Char* BasicRefString<Char>::GetBuffer(int minChars) {
  if (minChars < 1) minChars = 1;  // the terminator must fit, even for "no characters"
  int32_t expected = 1;
  if (rep_->capacity >= minChars &&
      rep_->refs.compare_exchange_strong(expected, -1, std::memory_order_acq_rel)) {
    rep_->length = 0;
    return rep_->template Chars<Char>();
  }
  StringRep* fresh = Allocate(minChars);
  fresh->refs.store(-1, std::memory_order_relaxed);
  Become(fresh);
  return rep_->template Chars<Char>();
}

template <typename Char>
void BasicRefString<Char>::ReleaseBuffer(int len) {
  int32_t refs = rep_->refs.load(std::memory_order_relaxed);
  if (refs != -1 && refs != 1) return;  // nothing lent and nothing of our own to fix
  Char* chars = rep_->template Chars<Char>();
  const int limit = rep_->capacity - 1;
  if (len < 0) len = Measure(chars, limit);
  if (len > limit) len = limit;
  chars[len] = 0;
  rep_->length = len;
  rep_->refs.store(1, std::memory_order_release);
}

template <typename Char>
void BasicRefString<Char>::Preallocate(int chars) {
  if (chars <= 0) return;
  if (rep_->refs.load(std::memory_order_relaxed) == 1 && rep_->capacity > chars) return;
  const int length = rep_->length;
  StringRep* fresh = Allocate(CapacityFor(chars > length ? chars : length));
  if (length > 0) {
    std::memcpy(fresh->Chars<Char>(), rep_->template Chars<Char>(),
                static_cast<size_t>(length) * sizeof(Char));
    fresh->length = length;
  }
  fresh->Chars<Char>()[fresh->length] = 0;
  Become(fresh);
}

template <typename Char>
void BasicRefString<Char>::Append(const Char* p, int len) {
  if (len < 0) len = Measure(p, -1);
  if (len == 0 || !p) return;
  const int length = rep_->length;
  const int newCapacity = CapacityFor(static_cast<long long>(length) + len);
  const int newLength = newCapacity - 1;
  StringRep* target = rep_;
  const bool unshared = rep_->refs.load(std::memory_order_relaxed) == 1;
  if (!(unshared && rep_->capacity > newLength)) {
    // An unshared string that outgrows its block doubles it, so that a builder appending
    // many pieces costs linear time; a shared one is copied exactly.
    long long grown = newCapacity;
    if (unshared && 2LL * rep_->capacity > grown) grown = 2LL * rep_->capacity;
    if (grown > INT_MAX - 1) grown = newCapacity;
    target = Allocate(static_cast<int>(grown));
    if (length > 0)
      std::memcpy(target->Chars<Char>(), rep_->template Chars<Char>(),
                  static_cast<size_t>(length) * sizeof(Char));
  }
  std::memmove(target->Chars<Char>() + length, p, static_cast<size_t>(len) * sizeof(Char));
  target->Chars<Char>()[newLength] = 0;
  target->length = newLength;
  Become(target);
}

template <typename Char>
void BasicRefString<Char>::AppendString(const BasicRefString& other) {
  if (rep_->length == 0) {
    Share(other);
    return;
  }
  if (other.rep_->length == 0) return;
  if (other.rep_ == rep_) {
    BasicRefString copy(other);  // keeps the block alive while it is appended to itself
    Append(copy.GetString(), copy.GetLength());
    return;
  }
  Append(other.GetString(), other.GetLength());
}

template <typename Char>
void BasicRefString<Char>::Empty() {
  Become(EmptyRep());
}

template class BasicRefString<wchar_t>;
template class BasicRefString<char>;

}  // namespace base

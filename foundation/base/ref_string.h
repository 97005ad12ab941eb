// Reference-counted, copy-on-write strings in two widths: RefStringW (UTF-16) and RefStringA
// (8-bit). A copy shares one heap block; a writer gets its own block only while the block is
// shared. A caller may borrow a writable buffer (GetBuffer), let a formatter fill it and fix
// the length with ReleaseBuffer.
//
// Invariants:
//   - the representation pointer is never null; an empty string points at the static empty
//     representation of its width (refs 0, never counted, never freed);
//   - a representation with refs >= 1 is terminated at its length;
//   - refs == -1 marks a buffer lent out by GetBuffer: it is neither shared nor freed until
//     ReleaseBuffer gives it back;
//   - the length is authoritative: a string may hold NUL characters.
// One string object has one owner at a time; the counts are atomic, so representations may
// be shared and released across threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace base {

// Header of one string block; the characters follow it in the same allocation.
struct StringRep {
  std::atomic<int32_t> refs;  // >= 1 owners; -1 lent out; 0 static
  int32_t capacity;           // characters that fit, terminator included
  int32_t length;             // characters in use, terminator excluded

  static StringRep* AllocateW(int capacity);
  static StringRep* AllocateA(int capacity);

  void AddRef();
  void Release();

  template <typename Char>
  Char* Chars() {
    return reinterpret_cast<Char*>(reinterpret_cast<unsigned char*>(this) + kHeaderSize);
  }

  static constexpr size_t kHeaderSize = 12;
};
static_assert(sizeof(StringRep) == StringRep::kHeaderSize, "StringRep header must be 12 bytes");

int StringLengthW(const wchar_t* p, int max);
int StringLengthA(const char* p, int max);

template <typename Char>
class BasicRefString {
 public:
  BasicRefString();
  BasicRefString(const Char* p, int len);
  BasicRefString(const BasicRefString& other);
  BasicRefString(BasicRefString&& other) noexcept;
  ~BasicRefString();

  BasicRefString& operator=(const Char* p);
  BasicRefString& operator=(const BasicRefString& other);
  BasicRefString& operator=(BasicRefString&& other) noexcept;

  void Assign(const Char* p, int len);
  void Share(const BasicRefString& other);
  int GetLength() const { return rep_->length; }
  const Char* GetString() const { return rep_->template Chars<Char>(); }
  Char* GetBuffer(int minChars);
  void ReleaseBuffer(int len);
  void Preallocate(int chars);
  void Append(const Char* p, int len);
  void AppendChar(Char c) { Append(&c, 1); }
  void AppendString(const BasicRefString& other);
  void Empty();

  // The representation's capacity (characters that fit, terminator included).
  int GetCapacity() const { return rep_->capacity; }

 private:
  static StringRep* EmptyRep();
  static StringRep* Allocate(int capacity);
  static int Measure(const Char* p, int max);
  void Become(StringRep* rep);

  StringRep* rep_;
};

using RefStringW = BasicRefString<wchar_t>;
using RefStringA = BasicRefString<char>;

extern template class BasicRefString<wchar_t>;
extern template class BasicRefString<char>;

}  // namespace base

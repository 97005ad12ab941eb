// A counted pointer to an object with AddRef and Release (value sets, value stores). A
// factory's new object (refs 1) is handed over with Adopt, which adds no reference; copies
// add one and destruction releases one.
#pragma once

namespace base {

template <typename T>
class CountedPtr {
 public:
  CountedPtr() : p_(nullptr) {}
  CountedPtr(const CountedPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  template <typename U>
  CountedPtr(const CountedPtr<U>& other) : p_(other.get()) {
    if (p_) p_->AddRef();
  }
  CountedPtr(CountedPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ~CountedPtr() {
    if (p_) p_->Release();
  }

  // Takes over the reference that p already carries.
  static CountedPtr Adopt(T* p) {
    CountedPtr result;
    result.p_ = p;
    return result;
  }

  CountedPtr& operator=(const CountedPtr& other) {
    // The new object gains its reference before the old one loses its own, so that
    // assigning a pointer to itself (or to an object the old one keeps alive) is safe.
    if (other.p_) other.p_->AddRef();
    T* old = p_;
    p_ = other.p_;
    if (old) old->Release();
    return *this;
  }
  CountedPtr& operator=(CountedPtr&& other) noexcept {
    if (this != &other) {
      T* old = p_;
      p_ = other.p_;
      other.p_ = nullptr;
      if (old) old->Release();
    }
    return *this;
  }

  void Reset() {
    T* old = p_;
    p_ = nullptr;
    if (old) old->Release();
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_;
};

}  // namespace base

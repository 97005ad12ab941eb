// One owner for every kind of operating-system handle: ScopedHandle<Traits> holds one handle and
// closes it exactly once, when it is destroyed, reset or assigned a new one. The traits name
// the handle type, the value that means "none" and how a handle is closed:
//
//   struct Traits {
//     using Handle = ...;
//     static Handle Null();                // the value stored when nothing is owned
//     static bool IsValid(Handle h);       // false for every "none" value of the kind
//     static void Close(Handle h);         // called only for valid handles, never throws
//   };
//
// Owners move, never copy. Release() hands the handle back without closing it; Receive()
// gives the address of the (emptied) slot for functions that return a handle through an out
// parameter. An owner belongs to one thread at a time; it takes no lock.
//
// The kinds the system uses are defined below (Win32 kernel handles, registry keys, modules,
// GDI objects, memory DCs, LocalAlloc blocks, COM strings) and, for COM interfaces,
// ScopedComPtr. WinINet
// handles live in scoped_internet_handle.h so that only code which links wininet sees them.
#pragma once

#include <utility>

#include "foundation/base/platform.h"

namespace base {

template <typename Traits>
class ScopedHandle {
 public:
  using Handle = typename Traits::Handle;

  ScopedHandle() : handle_(Traits::Null()) {}
  explicit ScopedHandle(Handle handle) : handle_(handle) {}
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
  ~ScopedHandle() { Close(); }

  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  // Closes what is owned and takes handle (which may be the "none" value).
  void Reset(Handle handle = Traits::Null()) {
    if (handle == handle_) return;  // the same handle is never closed under its owner
    Handle old = handle_;
    handle_ = handle;
    if (Traits::IsValid(old)) Traits::Close(old);
  }

  // Gives up ownership without closing.
  [[nodiscard]] Handle Release() {
    Handle h = handle_;
    handle_ = Traits::Null();
    return h;
  }

  // Closes what is owned and returns the slot for an out parameter.
  Handle* Receive() {
    Close();
    return &handle_;
  }

  Handle Get() const { return handle_; }
  bool IsValid() const { return Traits::IsValid(handle_); }
  explicit operator bool() const { return IsValid(); }

 private:
  void Close() {
    if (Traits::IsValid(handle_)) Traits::Close(handle_);
    handle_ = Traits::Null();
  }

  Handle handle_;
};

#if BAITWARD_WINDOWS

// Kernel objects (events, threads, files, mappings). Both NULL and INVALID_HANDLE_VALUE are
// "none": CreateFile reports failure with the one, most other functions with the other.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { ::CloseHandle(h); }
};
using ScopedKernelHandle = ScopedHandle<KernelHandleTraits>;

// Registry keys opened or created by us (never the predefined roots).
struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::RegCloseKey(h); }
};
using ScopedRegistryKey = ScopedHandle<RegistryKeyTraits>;

// Libraries loaded with LoadLibrary*: each owner holds one load count.
struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::FreeLibrary(h); }
};
using ScopedModule = ScopedHandle<ModuleTraits>;

// GDI objects made by us (bitmaps, brushes, fonts, pens, regions). Deselect an object from
// every DC before its owner goes: DeleteObject fails on a selected object, and a stock object
// must never be owned. A freed handle value is reused for the next object, so an object is
// deleted by its owner only.
template <typename T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::DeleteObject(h); }
};
template <typename T>
using ScopedGdiObject = ScopedHandle<GdiObjectTraits<T>>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedRegion = ScopedGdiObject<HRGN>;

// DCs made with CreateCompatibleDC or CreateDC (DeleteDC). A DC from GetDC belongs to its
// window and is given back with ScopedWindowDC.
struct CreatedDCTraits {
  using Handle = HDC;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::DeleteDC(h); }
};
using ScopedCreatedDC = ScopedHandle<CreatedDCTraits>;

// Blocks from LocalAlloc, and buffers that Win32 allocates for the caller with LocalAlloc
// (FormatMessage with FORMAT_MESSAGE_ALLOCATE_BUFFER).
struct LocalMemoryTraits {
  using Handle = HLOCAL;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::LocalFree(h); }
};
using ScopedLocalMemory = ScopedHandle<LocalMemoryTraits>;

// COM strings (BSTR) handed to us by COM methods or made with SysAllocString*. Modules that
// use it link oleaut32.
struct BstrTraits {
  using Handle = BSTR;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::SysFreeString(h); }
};
using ScopedBstr = ScopedHandle<BstrTraits>;

// A window's DC from GetDC, given back with ReleaseDC to the same window.
class ScopedWindowDC {
 public:
  explicit ScopedWindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~ScopedWindowDC() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  ScopedWindowDC(const ScopedWindowDC&) = delete;
  ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a DC for one scope: the previous object is selected back.
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
  ~ScopedSelectObject() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

  bool Selected() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

#endif  // BAITWARD_WINDOWS

// A COM interface pointer that holds one reference. Adopt takes a reference the caller
// already has (an out parameter of CoCreateInstance or QueryInterface, through Receive);
// copies add one.
template <typename T>
class ScopedComPtr {
 public:
  ScopedComPtr() : p_(nullptr) {}
  ScopedComPtr(const ScopedComPtr& other) : p_(other.p_) {
    if (p_ != nullptr) p_->AddRef();
  }
  ScopedComPtr(ScopedComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ~ScopedComPtr() { Reset(); }

  static ScopedComPtr Adopt(T* p) {
    ScopedComPtr result;
    result.p_ = p;
    return result;
  }

  ScopedComPtr& operator=(const ScopedComPtr& other) {
    if (other.p_ != nullptr) other.p_->AddRef();  // before the release: self-assignment is safe
    T* old = p_;
    p_ = other.p_;
    if (old != nullptr) old->Release();
    return *this;
  }
  ScopedComPtr& operator=(ScopedComPtr&& other) noexcept {
    if (this != &other) {
      T* old = p_;
      p_ = other.p_;
      other.p_ = nullptr;
      if (old != nullptr) old->Release();
    }
    return *this;
  }

  void Reset() {
    T* old = p_;
    p_ = nullptr;
    if (old != nullptr) old->Release();
  }
  [[nodiscard]] T* Detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }
  // Releases what is held and returns the slot for an out parameter.
  T** Receive() {
    Reset();
    return &p_;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_;
};

}  // namespace base

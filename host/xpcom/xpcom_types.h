// The basic types of the mail client's component model as its 32-bit components see them:
// result codes, booleans, UTF-16 characters, reference counts and the 16-byte class and
// interface ids (the GUID layout, passed by reference).
//
// Calling convention of every interface method: __stdcall with the object as the first stack
// argument, as the platform's own compiler does it (XPCOM_METHOD below). Interfaces declare
// no virtual destructor and no overloaded method, so that their slot order is exactly their
// declaration order.
#pragma once

#include <cstdint>
#include <cstring>

namespace host {

using nsresult = uint32_t;
using nsrefcnt = uint32_t;
using PRBool = int32_t;  // 4 bytes on the platform
using PRUnichar = wchar_t;

constexpr PRBool PR_FALSE = 0;
constexpr PRBool PR_TRUE = 1;

// The result codes this component gives and expects.
constexpr nsresult NS_OK = 0;
constexpr nsresult NS_ERROR_NOT_IMPLEMENTED = 0x80004001u;
constexpr nsresult NS_NOINTERFACE = 0x80004002u;
constexpr nsresult NS_ERROR_NULL_POINTER = 0x80004003u;
constexpr nsresult NS_ERROR_FAILURE = 0x80004005u;
constexpr nsresult NS_ERROR_OUT_OF_MEMORY = 0x8007000Eu;
constexpr nsresult NS_ERROR_NO_AGGREGATION = 0x80040110u;
constexpr nsresult NS_ERROR_FACTORY_NOT_REGISTERED = 0x80040154u;
// What the platform's NS_GetServiceManager answers before the component manager exists.
constexpr nsresult NS_ERROR_NOT_INITIALIZED = 0xC1F30001u;

inline bool NS_FAILED(nsresult result) { return (result & 0x80000000u) != 0; }
inline bool NS_SUCCEEDED(nsresult result) { return !NS_FAILED(result); }

struct nsID {
  uint32_t m0;
  uint16_t m1;
  uint16_t m2;
  uint8_t m3[8];

  bool Equals(const nsID& other) const { return std::memcmp(this, &other, sizeof(nsID)) == 0; }
};
static_assert(sizeof(nsID) == 16, "class and interface ids are 16-byte GUIDs");

using nsIID = nsID;
using nsCID = nsID;

inline bool operator==(const nsID& a, const nsID& b) { return a.Equals(b); }
inline bool operator!=(const nsID& a, const nsID& b) { return !a.Equals(b); }

}  // namespace host

#define XPCOM_METHOD __stdcall

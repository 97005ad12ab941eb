// The root interface of the component model: interface query and reference counting. Every
// other interface of the platform begins with these three slots.
#pragma once

#include "host/xpcom/xpcom_types.h"

namespace host {

class nsISupports {
 public:
  // {00000000-0000-0000-c000-000000000046}
  static constexpr nsIID kIID = {0x00000000, 0x0000, 0x0000,
                                 {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

  // NULL result → NS_ERROR_NULL_POINTER; an interface not offered → *result NULL and
  // NS_NOINTERFACE; otherwise *result with one more reference and NS_OK.
  virtual nsresult XPCOM_METHOD QueryInterface(const nsIID& iid, void** result) = 0;
  virtual nsrefcnt XPCOM_METHOD AddRef() = 0;
  virtual nsrefcnt XPCOM_METHOD Release() = 0;

 protected:
  ~nsISupports() = default;  // not virtual: the platform's interfaces have no destructor slot
};

}  // namespace host

// A component's class object: makes instances.
#pragma once

#include "host/xpcom/ns_isupports.h"

namespace host {

class nsIFactory : public nsISupports {
 public:
  // {00000001-0000-0000-c000-000000000046}
  static constexpr nsIID kIID = {0x00000001, 0x0000, 0x0000,
                                 {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

  // outer is the controlling object under aggregation and null otherwise. On success the caller
  // owns the reference placed in result.
  virtual nsresult XPCOM_METHOD CreateInstance(nsISupports* outer, const nsIID& iid,
                                               void** result) = 0;
  // GenericFactory accepts either value without effect, since its module never agrees to unload.
  virtual nsresult XPCOM_METHOD LockFactory(PRBool lock) = 0;

 protected:
  ~nsIFactory() = default;
};

}  // namespace host

// A component library's module: class objects, registration, and whether it may be unloaded.
#pragma once

#include "host/xpcom/ns_icomponent_manager.h"
#include "host/xpcom/ns_ifile.h"
#include "host/xpcom/ns_isupports.h"

namespace host {

// The platform reaches the library through these slots once NSGetModule has returned the module,
// so their order is part of the binary contract.
class nsIModule : public nsISupports {
 public:
  // {7392d032-5371-11d3-994e-00805fd26fee}
  static constexpr nsIID kIID = {0x7392d032, 0x5371, 0x11d3,
                                 {0x99, 0x4e, 0x00, 0x80, 0x5f, 0xd2, 0x6f, 0xee}};

  // iid names the interface wanted on the class object, such as nsIFactory, not one on the
  // component's instances.
  virtual nsresult XPCOM_METHOD GetClassObject(nsIComponentManager* compMgr, const nsCID& cid,
                                               const nsIID& iid, void** result) = 0;
  virtual nsresult XPCOM_METHOD RegisterSelf(nsIComponentManager* compMgr, nsIFile* location,
                                             const char* loaderStr, const char* type) = 0;
  virtual nsresult XPCOM_METHOD UnregisterSelf(nsIComponentManager* compMgr, nsIFile* location,
                                               const char* loaderStr) = 0;
  // The answer is in *result; the return code only tells whether the question could be answered.
  // GenericModule returns NS_OK with PR_FALSE.
  virtual nsresult XPCOM_METHOD CanUnload(nsIComponentManager* compMgr, PRBool* result) = 0;

 protected:
  ~nsIModule() = default;
};

}  // namespace host

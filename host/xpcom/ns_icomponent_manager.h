// The platform's component manager as a module receives it: passed through to registration,
// where it is asked for its registrar. The component calls none of its own slots.
#pragma once

#include "host/xpcom/ns_isupports.h"

namespace host {

class nsIComponentManager : public nsISupports {
 public:
  // {a88e5a60-205a-4bb1-94e1-2628daf51eae}
  static constexpr nsIID kIID = {0xa88e5a60, 0x205a, 0x4bb1,
                                 {0x94, 0xe1, 0x26, 0x28, 0xda, 0xf5, 0x1e, 0xae}};

  virtual nsresult XPCOM_METHOD GetClassObject(const nsCID& cid, const nsIID& iid,
                                               void** result) = 0;
  virtual nsresult XPCOM_METHOD GetClassObjectByContractID(const char* contractId,
                                                           const nsIID& iid, void** result) = 0;
  virtual nsresult XPCOM_METHOD CreateInstance(const nsCID& cid, nsISupports* outer,
                                               const nsIID& iid, void** result) = 0;
  virtual nsresult XPCOM_METHOD CreateInstanceByContractID(const char* contractId,
                                                           nsISupports* outer, const nsIID& iid,
                                                           void** result) = 0;

 protected:
  ~nsIComponentManager() = default;
};

}  // namespace host

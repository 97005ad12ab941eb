// The platform's service manager: hands out the process's services by class or contract id.
#pragma once

#include "host/xpcom/ns_isupports.h"

namespace host {

// Abstract interface to the process's services; its methods take the slots right behind the three
// inherited ones, so their declaration order is the binary contract with the platform and must not
// change.
class nsIServiceManager : public nsISupports {
 public:
  // {8bb35ed9-e332-462d-9155-4a002ab5c958}
  static constexpr nsIID kIID = {0x8bb35ed9, 0xe332, 0x462d,
                                 {0x91, 0x55, 0x4a, 0x00, 0x2a, 0xb5, 0xc9, 0x58}};

  // The result is untyped: iid must be the kIID of the interface whose pointer receives it.
  virtual nsresult XPCOM_METHOD GetService(const nsCID& cid, const nsIID& iid,
                                           void** result) = 0;
  virtual nsresult XPCOM_METHOD GetServiceByContractID(const char* contractId, const nsIID& iid,
                                                       void** result) = 0;
  virtual nsresult XPCOM_METHOD IsServiceInstantiated(const nsCID& cid, const nsIID& iid,
                                                      PRBool* result) = 0;
  virtual nsresult XPCOM_METHOD IsServiceInstantiatedByContractID(const char* contractId,
                                                                  const nsIID& iid,
                                                                  PRBool* result) = 0;

 protected:
  // Protected, so a holder cannot delete through the interface; a reference ends with Release().
  ~nsIServiceManager() = default;
};

}  // namespace host

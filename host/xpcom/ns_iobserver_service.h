// The platform's observer service: notifications by topic to the observers the script side
// registered. Observers run synchronously inside NotifyObservers.
#pragma once

#include "host/xpcom/ns_isupports.h"

namespace host {

// Contract id under which the service manager hands out the observer service.
constexpr char kObserverServiceContractId[] = "@mozilla.org/observer-service;1";

class nsIObserverService : public nsISupports {
 public:
  // {d07f5192-e3d1-11d2-8acd-00105a1b8860}
  static constexpr nsIID kIID = {0xd07f5192, 0xe3d1, 0x11d2,
                                 {0x8a, 0xcd, 0x00, 0x10, 0x5a, 0x1b, 0x88, 0x60}};

  // Observers and enumerators are passed as nsISupports; the component registers none.
  virtual nsresult XPCOM_METHOD AddObserver(nsISupports* observer, const char* topic,
                                            PRBool ownsWeak) = 0;
  virtual nsresult XPCOM_METHOD RemoveObserver(nsISupports* observer, const char* topic) = 0;
  // topic: 8-bit text; data: UTF-16 text or NULL.
  virtual nsresult XPCOM_METHOD NotifyObservers(nsISupports* subject, const char* topic,
                                                const PRUnichar* data) = 0;
  virtual nsresult XPCOM_METHOD EnumerateObservers(const char* topic, nsISupports** result) = 0;

 protected:
  ~nsIObserverService() = default;
};

}  // namespace host

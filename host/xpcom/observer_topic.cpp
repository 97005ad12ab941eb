/*
 * Goes from the service manager to the observer service and stops at the first failing step, so
 * the notification is sent only while both references are held.
 */
#include "host/xpcom/observer_topic.h"

#include "foundation/base/scoped_handle.h"
#include "host/xpcom/ns_iobserver_service.h"
#include "host/xpcom/service_manager_entry.h"

namespace host {

nsresult NotifyObserverTopic(const char* topic, const PRUnichar* data) {
  if (!topic) return NS_ERROR_NULL_POINTER;
  base::ScopedComPtr<nsIServiceManager> services;
  nsresult code = NS_GetServiceManager(services.Receive());
  if (NS_FAILED(code)) return code;
  // A success code with a null pointer counts as failure too, which keeps the next call off null.
  if (!services) return NS_ERROR_FAILURE;
  base::ScopedComPtr<nsIObserverService> observers;
  code = services->GetServiceByContractID(kObserverServiceContractId, nsIObserverService::kIID,
                                          observers.ReceiveVoid());
  if (NS_FAILED(code)) return code;
  if (!observers) return NS_ERROR_FAILURE;
  return observers->NotifyObservers(nullptr, topic, data);
}

}  // namespace host

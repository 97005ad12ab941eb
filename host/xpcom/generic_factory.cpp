/*
 * Turns the constructor pointer of a component record into a class object. CreateInstance checks
 * the out pointer and the record, passes the request on and translates exceptions into result
 * codes. The constructor's own result code is returned unchanged.
 */
#include "host/xpcom/generic_factory.h"

#include <new>

namespace host {

nsresult XPCOM_METHOD GenericFactory::QueryInterface(const nsIID& iid, void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  if (iid == nsIFactory::kIID || iid == nsISupports::kIID) {
    AddRef();
    *result = static_cast<nsIFactory*>(this);
    return NS_OK;
  }
  *result = nullptr;
  return NS_NOINTERFACE;
}

nsrefcnt XPCOM_METHOD GenericFactory::AddRef() { return ++references_; }

nsrefcnt XPCOM_METHOD GenericFactory::Release() {
  // Never deleted: a static object of its module. The count does not go below 0.
  nsrefcnt current = references_.load();
  // A failed exchange reloads current, so the loop retries with the fresh count and stops once it
  // sees 0.
  while (current > 0 && !references_.compare_exchange_weak(current, current - 1)) {
  }
  return current > 0 ? current - 1 : 0;
}

nsresult XPCOM_METHOD GenericFactory::CreateInstance(nsISupports* outer, const nsIID& iid,
                                                     void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  *result = nullptr;
  // Covers a default-constructed factory that was never bound as well as a record without a
  // constructor.
  if (!info_ || !info_->constructor) return NS_ERROR_FAILURE;
  try {
    return info_->constructor(outer, iid, result);
  } catch (const std::bad_alloc&) {
    *result = nullptr;
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    *result = nullptr;
    return NS_ERROR_FAILURE;
  }
}

nsresult XPCOM_METHOD GenericFactory::LockFactory(PRBool) { return NS_OK; }

}  // namespace host

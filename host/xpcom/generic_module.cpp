/*
 * Serves class objects and registration from one ModuleInfo record. The constructor binds one
 * factory to each component record; GetClassObject then finds a factory by class id, while
 * RegisterSelf and UnregisterSelf walk the same factories and report their records to the
 * component manager's registrar. The bindings do not change after construction, so the walks take
 * no lock.
 */
#include "host/xpcom/generic_module.h"

#include "foundation/base/dcheck.h"
#include "foundation/base/scoped_handle.h"
#include "host/xpcom/ns_icomponent_registrar.h"

namespace host {

GenericModule::GenericModule(const ModuleInfo* info) : info_(info) {
  // The generic module runs no module constructor or destructor: the records have none.
  BAITWARD_DCHECK(info && !info->constructor && !info->destructor);
  uint32_t count = info ? info->componentCount : 0;
  // The limit keeps Bind inside the array: a record with 6 components gives 4 factories. A null
  // info that gets past the check above gives none.
  factory_count_ = count < kMaxComponents ? count : kMaxComponents;
  for (uint32_t i = 0; i < factory_count_; ++i) factories_[i].Bind(&info->components[i]);
}

nsresult XPCOM_METHOD GenericModule::QueryInterface(const nsIID& iid, void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  if (iid == nsIModule::kIID || iid == nsISupports::kIID) {
    AddRef();
    *result = static_cast<nsIModule*>(this);
    return NS_OK;
  }
  *result = nullptr;
  return NS_NOINTERFACE;
}

nsrefcnt XPCOM_METHOD GenericModule::AddRef() { return ++references_; }

nsrefcnt XPCOM_METHOD GenericModule::Release() {
  nsrefcnt current = references_.load();
  // compare_exchange_weak reloads current when another thread changed the count first. A surplus
  // Release at 0 changes nothing and returns 0.
  while (current > 0 && !references_.compare_exchange_weak(current, current - 1)) {
  }
  return current > 0 ? current - 1 : 0;
}

nsresult XPCOM_METHOD GenericModule::GetClassObject(nsIComponentManager*, const nsCID& cid,
                                                    const nsIID& iid, void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  *result = nullptr;
  try {
    for (uint32_t i = 0; i < factory_count_; ++i) {
      // The factory's QueryInterface fills result and takes the caller's reference. A matching
      // class id with an interface the factory lacks therefore gives NS_NOINTERFACE, not the "not
      // registered" code below.
      if (factories_[i].GetInfo()->cid == cid) return factories_[i].QueryInterface(iid, result);
    }
    return NS_ERROR_FACTORY_NOT_REGISTERED;
  } catch (...) {
    *result = nullptr;
    return NS_ERROR_FAILURE;
  }
}

nsIComponentRegistrar* GenericModule::GetRegistrar(nsIComponentManager* compMgr,
                                                   nsresult* code) {
  if (!compMgr) {
    *code = NS_ERROR_NULL_POINTER;
    return nullptr;
  }
  void* registrar = nullptr;
  *code = compMgr->QueryInterface(nsIComponentRegistrar::kIID, &registrar);
  if (NS_FAILED(*code) || !registrar) {
    // Success with a null pointer becomes a failure, so callers can test the pointer alone and
    // still have a failing code to return.
    if (NS_SUCCEEDED(*code)) *code = NS_ERROR_FAILURE;
    return nullptr;
  }
  return static_cast<nsIComponentRegistrar*>(registrar);
}

nsresult XPCOM_METHOD GenericModule::RegisterSelf(nsIComponentManager* compMgr,
                                                  nsIFile* location, const char* loaderStr,
                                                  const char* type) {
  try {
    nsresult code = NS_OK;
    // GetRegistrar returns a pointer that already carries a reference, so it is adopted instead of
    // being counted again.
    base::ScopedComPtr<nsIComponentRegistrar> registrar =
        base::ScopedComPtr<nsIComponentRegistrar>::Adopt(GetRegistrar(compMgr, &code));
    if (!registrar) return code;
    for (uint32_t i = 0; i < factory_count_; ++i) {
      const ModuleComponentInfo* info = factories_[i].GetInfo();
      code = registrar->RegisterFactoryLocation(info->cid, info->description, info->contractId,
                                                location, loaderStr, type);
      // The first failure ends the walk. If the second of three components fails, the first stays
      // registered and the third is not tried.
      if (NS_FAILED(code)) return code;
    }
    return NS_OK;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}

nsresult XPCOM_METHOD GenericModule::UnregisterSelf(nsIComponentManager* compMgr,
                                                    nsIFile* location, const char*) {
  try {
    nsresult code = NS_OK;
    base::ScopedComPtr<nsIComponentRegistrar> registrar =
        base::ScopedComPtr<nsIComponentRegistrar>::Adopt(GetRegistrar(compMgr, &code));
    if (!registrar) return code;
    // Every component is unregistered even when one fails; the first failure is the answer.
    nsresult first = NS_OK;
    for (uint32_t i = 0; i < factory_count_; ++i) {
      code = registrar->UnregisterFactoryLocation(factories_[i].GetInfo()->cid, location);
      // Only a failure that finds first still successful is kept: with the results success,
      // failure A, failure B, the answer is A.
      if (NS_FAILED(code) && NS_SUCCEEDED(first)) first = code;
    }
    return first;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}

nsresult XPCOM_METHOD GenericModule::CanUnload(nsIComponentManager*, PRBool* result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  *result = PR_FALSE;
  return NS_OK;
}

}  // namespace host

// The class object of one component, served from its component info: CreateInstance calls the
// record's constructor. A static object of the module: it counts references but is never
// deleted, so a reference the platform keeps past unloading decisions stays valid.
//
// Threads: any; the count is interlocked. No exception leaves an entry: a constructor's
// std::bad_alloc becomes NS_ERROR_OUT_OF_MEMORY, anything else NS_ERROR_FAILURE.
#pragma once

#include <atomic>

#include "host/xpcom/module_info.h"
#include "host/xpcom/ns_ifactory.h"

namespace host {

class GenericFactory final : public nsIFactory {
 public:
  GenericFactory() = default;
  explicit GenericFactory(const ModuleComponentInfo* info) : info_(info) {}
  GenericFactory(const GenericFactory&) = delete;
  GenericFactory& operator=(const GenericFactory&) = delete;
  ~GenericFactory() = default;

  nsresult XPCOM_METHOD QueryInterface(const nsIID& iid, void** result) override;
  nsrefcnt XPCOM_METHOD AddRef() override;
  nsrefcnt XPCOM_METHOD Release() override;
  nsresult XPCOM_METHOD CreateInstance(nsISupports* outer, const nsIID& iid,
                                       void** result) override;
  nsresult XPCOM_METHOD LockFactory(PRBool lock) override;

  // The module binds each of its factories to its record once, before handing any out.
  void Bind(const ModuleComponentInfo* info) { info_ = info; }
  const ModuleComponentInfo* GetInfo() const { return info_; }
  nsrefcnt GetReferenceCount() const { return references_.load(); }

 private:
  const ModuleComponentInfo* info_ = nullptr;
  std::atomic<nsrefcnt> references_{0};
};

}  // namespace host

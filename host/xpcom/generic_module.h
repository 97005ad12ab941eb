// The module of a component library, served from its module info: one GenericFactory per
// component info, class objects by class id, registration of every component through the
// component manager's registrar, and never unloading (the library's code may still sit in a
// window's procedure chain). A static object of the library: it counts references but is
// never deleted.
//
// Threads: any; the count is interlocked, the factories are built with the module. No
// exception leaves an entry.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/xpcom/generic_factory.h"
#include "host/xpcom/module_info.h"
#include "host/xpcom/ns_icomponent_registrar.h"
#include "host/xpcom/ns_imodule.h"

namespace host {

class GenericModule final : public nsIModule {
 public:
  // The most components one module serves; the records of this system hold one.
  static constexpr uint32_t kMaxComponents = 4;

  // info must outlive the module (constant data). Components past kMaxComponents are not
  // served.
  explicit GenericModule(const ModuleInfo* info);
  GenericModule(const GenericModule&) = delete;
  GenericModule& operator=(const GenericModule&) = delete;
  ~GenericModule() = default;

  nsresult XPCOM_METHOD QueryInterface(const nsIID& iid, void** result) override;
  nsrefcnt XPCOM_METHOD AddRef() override;
  nsrefcnt XPCOM_METHOD Release() override;
  // Another class id: NS_ERROR_FACTORY_NOT_REGISTERED.
  nsresult XPCOM_METHOD GetClassObject(nsIComponentManager* compMgr, const nsCID& cid,
                                       const nsIID& iid, void** result) override;
  nsresult XPCOM_METHOD RegisterSelf(nsIComponentManager* compMgr, nsIFile* location,
                                     const char* loaderStr, const char* type) override;
  nsresult XPCOM_METHOD UnregisterSelf(nsIComponentManager* compMgr, nsIFile* location,
                                       const char* loaderStr) override;
  // Always false.
  nsresult XPCOM_METHOD CanUnload(nsIComponentManager* compMgr, PRBool* result) override;

  const ModuleInfo* GetInfo() const { return info_; }
  nsrefcnt GetReferenceCount() const { return references_.load(); }

 private:
  // The registrar of compMgr with one reference, or NULL with the failure in *code.
  static nsIComponentRegistrar* GetRegistrar(nsIComponentManager* compMgr, nsresult* code);

  const ModuleInfo* info_;
  uint32_t factory_count_ = 0;
  GenericFactory factories_[kMaxComponents];
  std::atomic<nsrefcnt> references_{0};
};

}  // namespace host

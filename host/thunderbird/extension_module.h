// The component library's module: the records of its one component and the exported
// NSGetModule (the library's only export, cdecl), which hands the mail client the generic
// module built from them.
//
// Threads: any; the module and its factory are static objects that count but never delete.
#pragma once

#include "host/xpcom/generic_module.h"
#include "host/xpcom/module_info.h"
#include "host/xpcom/ns_icomponent_manager.h"
#include "host/xpcom/ns_ifile.h"
#include "host/xpcom/ns_imodule.h"

namespace host {

extern const ModuleComponentInfo kExtensionComponentInfo;
extern const ModuleInfo kExtensionModuleInfo;

// The module NSGetModule hands out.
GenericModule* GetExtensionModule();

// The component's constructor procedure (the factory's CreateInstance).
nsresult CreateExtensionInstance(nsISupports* outer, const nsIID& iid, void** result);

}  // namespace host

// NULL result → NS_ERROR_NULL_POINTER; otherwise the module with one more reference.
extern "C" host::nsresult __cdecl NSGetModule(host::nsIComponentManager* compMgr,
                                              host::nsIFile* location,
                                              host::nsIModule** result);

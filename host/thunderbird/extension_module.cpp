/*
 * Two constant records describe the library's component, and NSGetModule turns them into a live
 * module. The component record is referenced by the module record, the module record feeds a
 * function-local static GenericModule, and each successful NSGetModule call hands out that same
 * object with one more reference for the caller. Requests for an instance later reach
 * CreateExtensionInstance through the factory the module binds to the component record.
 */
#include "host/thunderbird/extension_module.h"

#include "host/thunderbird/i_thunderbird_extension.h"

namespace host {

const ModuleComponentInfo kExtensionComponentInfo = {
    "Baitward Thunderbird Extension",
    kThunderbirdExtensionCid,
    kThunderbirdExtensionContractId,
    &CreateExtensionInstance,
    nullptr,  // registration
    nullptr,  // unregistration
    nullptr,  // factory destructor
    nullptr,  // interface list
    nullptr,  // language helper
    nullptr,  // class info
    0,        // flags
};

const ModuleInfo kExtensionModuleInfo = {
    kModuleInfoVersion,
    "\"BaitwardThunderbirdExtensionModule\"",  // the quotes belong to the name
    &kExtensionComponentInfo,
    1,
    nullptr,  // module constructor
    nullptr,  // module destructor
};

GenericModule* GetExtensionModule() {
  // Built on the first call, so the factories are bound once and every later call returns the same
  // address.
  static GenericModule module(&kExtensionModuleInfo);
  return &module;
}

}  // namespace host

extern "C" host::nsresult __cdecl NSGetModule(host::nsIComponentManager*, host::nsIFile*,
                                              host::nsIModule** result) {
  if (!result) return host::NS_ERROR_NULL_POINTER;
  try {
    host::GenericModule* module = host::GetExtensionModule();
    module->AddRef();
    *result = module;
    return host::NS_OK;
  } catch (...) {
    *result = nullptr;
    return host::NS_ERROR_FAILURE;
  }
}

// The constant records from which the generic module and factory serve a component library:
// the module info (version, name, its components) and one component info per component
// (description, class id, contract id, constructor). The procedure slots other than the
// constructor, the class-info slot and the module's constructor and destructor are part of
// the record's layout; the generic module calls none of them, so a record leaves them NULL.
#pragma once

#include <cstdint>

#include "host/xpcom/ns_icomponent_manager.h"
#include "host/xpcom/ns_ifile.h"
#include "host/xpcom/ns_isupports.h"

namespace host {

// The module-info version number the platform's glue writes into its records.
constexpr uint32_t kModuleInfoVersion = 0x15000;

// Makes one instance: outer (aggregation), the requested interface, the out pointer.
using ComponentConstructor = nsresult (*)(nsISupports* outer, const nsIID& iid, void** result);
// Slots the generic module never calls.
using ComponentRegistrationProc = nsresult (*)(nsIComponentManager* compMgr, nsIFile* path,
                                               const char* registryLocation,
                                               const char* componentType,
                                               const struct ModuleComponentInfo* info);
using ComponentUnregistrationProc = nsresult (*)(nsIComponentManager* compMgr, nsIFile* path,
                                                 const char* registryLocation,
                                                 const struct ModuleComponentInfo* info);
using FactoryDestructorProc = void (*)();
using InterfaceListProc = nsresult (*)(uint32_t* count, nsIID*** array);
using LanguageHelperProc = nsresult (*)(uint32_t language, nsISupports** helper);
using ModuleConstructorProc = nsresult (*)(const struct ModuleInfo* info);
using ModuleDestructorProc = void (*)(const struct ModuleInfo* info);

struct ModuleComponentInfo {
  const char* description;
  nsCID cid;
  const char* contractId;
  ComponentConstructor constructor;
  ComponentRegistrationProc registerSelfProc;
  ComponentUnregistrationProc unregisterSelfProc;
  FactoryDestructorProc factoryDestructor;
  InterfaceListProc getInterfacesProc;
  LanguageHelperProc getLanguageHelperProc;
  void** classInfoGlobal;
  uint32_t flags;
};

struct ModuleInfo {
  uint32_t version;
  const char* moduleName;
  const ModuleComponentInfo* components;
  uint32_t componentCount;
  ModuleConstructorProc constructor;
  ModuleDestructorProc destructor;
};

}  // namespace host

// The platform's registry of components: a module records its class ids, contract ids and
// location here when it registers itself.
#pragma once

#include "host/xpcom/ns_ifactory.h"
#include "host/xpcom/ns_ifile.h"
#include "host/xpcom/ns_isupports.h"

namespace host {

// Calls go through the virtual table, so the order and signatures of these methods must match the
// platform's. Inserting, moving or removing one would shift the later slots and send calls to the
// wrong function. GenericModule calls only RegisterFactoryLocation and UnregisterFactoryLocation;
// the others hold their places.
class nsIComponentRegistrar : public nsISupports {
 public:
  // {2417cbfe-65ad-48a6-b4b6-eb84db174392}
  static constexpr nsIID kIID = {0x2417cbfe, 0x65ad, 0x48a6,
                                 {0xb4, 0xb6, 0xeb, 0x84, 0xdb, 0x17, 0x43, 0x92}};

  virtual nsresult XPCOM_METHOD AutoRegister(nsIFile* location) = 0;
  virtual nsresult XPCOM_METHOD AutoUnregister(nsIFile* location) = 0;
  // Takes a live factory object, whereas RegisterFactoryLocation records the file from which the
  // class can be loaded later.
  virtual nsresult XPCOM_METHOD RegisterFactory(const nsCID& cid, const char* className,
                                                const char* contractId, nsIFactory* factory) = 0;
  virtual nsresult XPCOM_METHOD UnregisterFactory(const nsCID& cid, nsIFactory* factory) = 0;
  // GenericModule passes the record's description as className and forwards file, loaderStr and
  // type as it received them.
  virtual nsresult XPCOM_METHOD RegisterFactoryLocation(const nsCID& cid, const char* className,
                                                        const char* contractId, nsIFile* file,
                                                        const char* loaderStr,
                                                        const char* type) = 0;
  virtual nsresult XPCOM_METHOD UnregisterFactoryLocation(const nsCID& cid, nsIFile* file) = 0;
  virtual nsresult XPCOM_METHOD IsCIDRegistered(const nsCID& cid, PRBool* result) = 0;
  virtual nsresult XPCOM_METHOD IsContractIDRegistered(const char* contractId,
                                                       PRBool* result) = 0;
  // The enumerators are handed out as nsISupports; the component never asks for them.
  virtual nsresult XPCOM_METHOD EnumerateCIDs(nsISupports** result) = 0;
  virtual nsresult XPCOM_METHOD EnumerateContractIDs(nsISupports** result) = 0;
  virtual nsresult XPCOM_METHOD CIDToContractID(const nsCID& cid, char** result) = 0;
  virtual nsresult XPCOM_METHOD ContractIDToCID(const char* contractId, nsCID** result) = 0;

 protected:
  // Protected and not virtual: it adds no slot to the table, and outside code cannot delete
  // through this interface but must call Release.
  ~nsIComponentRegistrar() = default;
};

}  // namespace host

// Platform objects for tests of the component model's side of the component: a service manager
// that hands out an observer service by its contract id (or nothing), an observer service that
// records every topic, and a component manager whose registrar records registrations. Each
// counts its references, so tests can see that every reference handed out came back.
//
// Threads: the recording is locked, so topics sent from any thread are recorded with their
// thread. Ownership: the test owns the objects (on the stack); they never delete themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "host/xpcom/ns_icomponent_manager.h"
#include "host/xpcom/ns_icomponent_registrar.h"
#include "host/xpcom/ns_iobserver_service.h"
#include "host/xpcom/ns_iservice_manager.h"

namespace host {
namespace testing {

// A count of references that the object's owner checks: AddRef and Release change it.
class CountedObject {
 public:
  int32_t References() const { return references_; }

 protected:
  nsrefcnt Add() { return static_cast<nsrefcnt>(++references_); }
  nsrefcnt Drop() { return static_cast<nsrefcnt>(--references_); }

 private:
  int32_t references_ = 0;
};

struct TopicRecord {
  std::string topic;
  bool hasData;
  std::wstring data;
  bool hasSubject;
  DWORD thread;
};

class RecordingObserverService final : public nsIObserverService, public CountedObject {
 public:
  nsresult XPCOM_METHOD QueryInterface(const nsIID& iid, void** result) override;
  nsrefcnt XPCOM_METHOD AddRef() override { return Add(); }
  nsrefcnt XPCOM_METHOD Release() override { return Drop(); }
  nsresult XPCOM_METHOD AddObserver(nsISupports*, const char*, PRBool) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD RemoveObserver(nsISupports*, const char*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD NotifyObservers(nsISupports* subject, const char* topic,
                                        const PRUnichar* data) override;
  nsresult XPCOM_METHOD EnumerateObservers(const char*, nsISupports**) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }

  std::vector<TopicRecord> Topics() const;
  // The data of every topic of that name, in order ("<null>" for none).
  std::vector<std::wstring> DataOf(const std::string& topic) const;
  size_t CountOf(const std::string& topic) const { return DataOf(topic).size(); }
  void Clear();

  // Runs inside NotifyObservers after the topic was recorded, as the script side's observer.
  std::function<void(const TopicRecord&)> on_topic;

 private:
  mutable std::mutex lock_;
  std::vector<TopicRecord> topics_;
};

class RecordingServiceManager final : public nsIServiceManager, public CountedObject {
 public:
  explicit RecordingServiceManager(RecordingObserverService* observers) : observers_(observers) {}

  nsresult XPCOM_METHOD QueryInterface(const nsIID& iid, void** result) override;
  nsrefcnt XPCOM_METHOD AddRef() override { return Add(); }
  nsrefcnt XPCOM_METHOD Release() override { return Drop(); }
  nsresult XPCOM_METHOD GetService(const nsCID&, const nsIID&, void** result) override;
  // The observer service for its contract id and interface, unless it is switched off.
  nsresult XPCOM_METHOD GetServiceByContractID(const char* contractId, const nsIID& iid,
                                               void** result) override;
  nsresult XPCOM_METHOD IsServiceInstantiated(const nsCID&, const nsIID&, PRBool*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD IsServiceInstantiatedByContractID(const char*, const nsIID&,
                                                          PRBool*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }

  // Without it GetServiceByContractID answers NS_ERROR_FACTORY_NOT_REGISTERED.
  void SetOffersObserverService(bool offers) { offers_ = offers; }
  int Requests() const { return requests_; }

 private:
  RecordingObserverService* observers_;
  bool offers_ = true;
  int requests_ = 0;
};

struct RegistrationRecord {
  std::string operation;  // "register" or "unregister"
  nsCID cid;
  std::string className;
  std::string contractId;
  nsIFile* location;
  std::string loaderStr;
  std::string type;
};

class RecordingRegistrar final : public nsIComponentRegistrar, public CountedObject {
 public:
  nsresult XPCOM_METHOD QueryInterface(const nsIID& iid, void** result) override;
  nsrefcnt XPCOM_METHOD AddRef() override { return Add(); }
  nsrefcnt XPCOM_METHOD Release() override { return Drop(); }
  nsresult XPCOM_METHOD AutoRegister(nsIFile*) override { return NS_ERROR_NOT_IMPLEMENTED; }
  nsresult XPCOM_METHOD AutoUnregister(nsIFile*) override { return NS_ERROR_NOT_IMPLEMENTED; }
  nsresult XPCOM_METHOD RegisterFactory(const nsCID&, const char*, const char*,
                                        nsIFactory*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD UnregisterFactory(const nsCID&, nsIFactory*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD RegisterFactoryLocation(const nsCID& cid, const char* className,
                                                const char* contractId, nsIFile* file,
                                                const char* loaderStr,
                                                const char* type) override;
  nsresult XPCOM_METHOD UnregisterFactoryLocation(const nsCID& cid, nsIFile* file) override;
  nsresult XPCOM_METHOD IsCIDRegistered(const nsCID&, PRBool*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD IsContractIDRegistered(const char*, PRBool*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD EnumerateCIDs(nsISupports**) override { return NS_ERROR_NOT_IMPLEMENTED; }
  nsresult XPCOM_METHOD EnumerateContractIDs(nsISupports**) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD CIDToContractID(const nsCID&, char**) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD ContractIDToCID(const char*, nsCID**) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }

  std::vector<RegistrationRecord> records;
  // What the registration calls answer.
  nsresult answer = NS_OK;
};

class RecordingComponentManager final : public nsIComponentManager, public CountedObject {
 public:
  explicit RecordingComponentManager(RecordingRegistrar* registrar) : registrar_(registrar) {}

  // Answers nsIComponentRegistrar with the registrar (when it has one).
  nsresult XPCOM_METHOD QueryInterface(const nsIID& iid, void** result) override;
  nsrefcnt XPCOM_METHOD AddRef() override { return Add(); }
  nsrefcnt XPCOM_METHOD Release() override { return Drop(); }
  nsresult XPCOM_METHOD GetClassObject(const nsCID&, const nsIID&, void**) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD GetClassObjectByContractID(const char*, const nsIID&, void**) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD CreateInstance(const nsCID&, nsISupports*, const nsIID&,
                                       void**) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  nsresult XPCOM_METHOD CreateInstanceByContractID(const char*, nsISupports*, const nsIID&,
                                                   void**) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }

 private:
  RecordingRegistrar* registrar_;
};

// Hands the manager to the stub "xpcom.dll" for the scope, and takes it back at its end.
class ScopedStubServiceManager {
 public:
  explicit ScopedStubServiceManager(nsIServiceManager* manager);
  ~ScopedStubServiceManager();
  ScopedStubServiceManager(const ScopedStubServiceManager&) = delete;
  ScopedStubServiceManager& operator=(const ScopedStubServiceManager&) = delete;
};

}  // namespace testing
}  // namespace host

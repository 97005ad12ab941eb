/*
 * Offers the code under test a small set of platform objects and notes what it asks of them. The
 * service manager leads to the observer service and the component manager to the registrar; both
 * paths end in the Query template, which adds the reference the caller must release. Topics are
 * kept under a lock, while registrations and the request count are not, so those belong to one
 * thread at a time.
 */
#include "tests/support/xpcom_stub/recording_services.h"

#include "tests/support/xpcom_stub/xpcom_stub.h"

namespace host {
namespace testing {

namespace {

// The cast to Interface comes before the pointer turns into void*, which forgets its type: the
// object has a second base, so its own address need not be that of the interface. The reference is
// added only on success.
template <typename Interface, typename Object>
nsresult Query(Object* object, const nsIID& iid, void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  if (iid == Interface::kIID || iid == nsISupports::kIID) {
    object->AddRef();
    *result = static_cast<Interface*>(object);
    return NS_OK;
  }
  *result = nullptr;
  return NS_NOINTERFACE;
}

// Building a std::string from null is undefined, so null becomes empty; records do not tell the
// two apart.
std::string TextOf(const char* text) { return text ? text : ""; }

}  // namespace

nsresult XPCOM_METHOD RecordingObserverService::QueryInterface(const nsIID& iid, void** result) {
  return Query<nsIObserverService>(this, iid, result);
}

nsresult XPCOM_METHOD RecordingObserverService::NotifyObservers(nsISupports* subject,
                                                                const char* topic,
                                                                const PRUnichar* data) {
  // A null data and an empty one both store empty text; hasData tells them apart. The thread is
  // the sender's, as this runs inside its call.
  TopicRecord record{TextOf(topic), data != nullptr, data ? data : L"", subject != nullptr,
                     GetCurrentThreadId()};
  {
    std::lock_guard<std::mutex> hold(lock_);
    topics_.push_back(record);
  }
  // Called with the lock released, so the callback may itself use Topics, Clear or
  // NotifyObservers; std::mutex cannot be taken twice by one thread. It gets the local record,
  // which a Clear does not touch.
  if (on_topic) on_topic(record);
  return NS_OK;
}

std::vector<TopicRecord> RecordingObserverService::Topics() const {
  std::lock_guard<std::mutex> hold(lock_);
  return topics_;
}

std::vector<std::wstring> RecordingObserverService::DataOf(const std::string& topic) const {
  std::vector<std::wstring> found;
  // Topics takes the lock and returns a copy, so DataOf must not hold the lock here.
  for (const TopicRecord& record : Topics())
    if (record.topic == topic) found.push_back(record.hasData ? record.data : L"<null>");
  return found;
}

void RecordingObserverService::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  topics_.clear();
}

nsresult XPCOM_METHOD RecordingServiceManager::QueryInterface(const nsIID& iid, void** result) {
  return Query<nsIServiceManager>(this, iid, result);
}

nsresult XPCOM_METHOD RecordingServiceManager::GetService(const nsCID&, const nsIID&,
                                                          void** result) {
  if (result) *result = nullptr;
  return NS_ERROR_FACTORY_NOT_REGISTERED;
}

nsresult XPCOM_METHOD RecordingServiceManager::GetServiceByContractID(const char* contractId,
                                                                      const nsIID& iid,
                                                                      void** result) {
  // Counted first, so refused requests are included.
  ++requests_;
  if (!result) return NS_ERROR_NULL_POINTER;
  *result = nullptr;
  if (!offers_ || !observers_ || TextOf(contractId) != kObserverServiceContractId)
    return NS_ERROR_FACTORY_NOT_REGISTERED;
  // The observer service judges the interface: the right contract id with an unknown iid gives
  // NS_NOINTERFACE, not the factory error above.
  return observers_->QueryInterface(iid, result);
}

nsresult XPCOM_METHOD RecordingRegistrar::QueryInterface(const nsIID& iid, void** result) {
  return Query<nsIComponentRegistrar>(this, iid, result);
}

nsresult XPCOM_METHOD RecordingRegistrar::RegisterFactoryLocation(
    const nsCID& cid, const char* className, const char* contractId, nsIFile* file,
    const char* loaderStr, const char* type) {
  // Recorded even when answer is a failure. The file is kept as a plain pointer without a
  // reference, so the test must keep it alive if it uses location.
  records.push_back({"register", cid, TextOf(className), TextOf(contractId), file,
                     TextOf(loaderStr), TextOf(type)});
  return answer;
}

nsresult XPCOM_METHOD RecordingRegistrar::UnregisterFactoryLocation(const nsCID& cid,
                                                                    nsIFile* file) {
  records.push_back({"unregister", cid, "", "", file, "", ""});
  return answer;
}

nsresult XPCOM_METHOD RecordingComponentManager::QueryInterface(const nsIID& iid,
                                                                void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  // The reference is counted on the registrar, not on this object. Without a registrar the request
  // falls through to Query, which refuses it.
  if (registrar_ && iid == nsIComponentRegistrar::kIID)
    return registrar_->QueryInterface(iid, result);
  return Query<nsIComponentManager>(this, iid, result);
}

ScopedStubServiceManager::ScopedStubServiceManager(nsIServiceManager* manager) {
  XpcomStubSetServiceManager(manager);
}

// Sets null, not the manager from before, so scopes must not be nested: the end of an inner one
// would leave the outer without its manager.
ScopedStubServiceManager::~ScopedStubServiceManager() { XpcomStubSetServiceManager(nullptr); }

}  // namespace testing
}  // namespace host

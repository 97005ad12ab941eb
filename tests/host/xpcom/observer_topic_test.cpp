// Sending a topic through the stand-in "xpcom.dll": the service manager from
// NS_GetServiceManager, the observer service by its contract id, NotifyObservers, and both
// references released on every path.
#include <gtest/gtest.h>

#include "host/xpcom/observer_topic.h"
#include "host/xpcom/service_manager_entry.h"
#include "tests/support/xpcom_stub/recording_services.h"

namespace {

using host::testing::RecordingObserverService;
using host::testing::RecordingServiceManager;
using host::testing::ScopedStubServiceManager;

// No stub manager is installed here, so the lookup fails, clears the out pointer that started as
// 1, and NotifyObserverTopic returns the same code.
TEST(ObserverTopicTest, WithoutServiceManagerNothingIsSent) {
  host::nsIServiceManager* manager = reinterpret_cast<host::nsIServiceManager*>(1);
  EXPECT_EQ(host::NS_ERROR_NOT_INITIALIZED, NS_GetServiceManager(&manager));
  EXPECT_EQ(nullptr, manager);
  EXPECT_EQ(host::NS_ERROR_NOT_INITIALIZED, host::NotifyObserverTopic("a:topic", L"x"));
}

TEST(ObserverTopicTest, TopicReachesTheObserversAndEveryReferenceComesBack) {
  RecordingObserverService observers;
  RecordingServiceManager manager(&observers);
  // Declared last and so destroyed first: the stub gives back its reference while the manager and
  // the observer service still exist.
  ScopedStubServiceManager installed(&manager);
  EXPECT_EQ(1, manager.References()) << "the stub keeps one reference";

  struct Case {
    const char* what;
    const char* topic;
    const wchar_t* data;
    // The recorder writes a null data pointer as "<null>", which keeps it apart from an empty
    // string.
    const wchar_t* recorded;
  } cases[] = {
      {"with data", "baitward:changeStatusButton", L"5", L"5"},
      {"without data", "baitward:showStatusReport", nullptr, L"<null>"},
      {"non-ASCII data", "baitward:resourceloaded", L"103_M\u00f6glich", L"103_M\u00f6glich"},
  };
  for (const Case& c : cases) {
    // Drops the previous row's topic, so the size of 1 below counts this row's notification alone.
    observers.Clear();
    EXPECT_EQ(host::NS_OK, host::NotifyObserverTopic(c.topic, c.data)) << c.what;
    ASSERT_EQ(1u, observers.Topics().size()) << c.what;
    EXPECT_FALSE(observers.Topics()[0].hasSubject) << c.what;
    EXPECT_EQ(std::vector<std::wstring>{c.recorded}, observers.DataOf(c.topic)) << c.what;
    EXPECT_EQ(0, observers.References()) << c.what;
    // The 1 left over is the stub's own reference; a 2 would mean that the sender kept the one it
    // got from NS_GetServiceManager.
    EXPECT_EQ(1, manager.References()) << c.what;
  }

  // Inside the notification both references are held, and given back afterwards.
  int seenObserverReferences = -1;
  observers.on_topic = [&](const host::testing::TopicRecord&) {
    seenObserverReferences = observers.References();
  };
  EXPECT_EQ(host::NS_OK, host::NotifyObserverTopic("a:topic", nullptr));
  // The callback runs inside NotifyObservers and sees the sender's one reference. The starting
  // value of -1 would remain if it had never run.
  EXPECT_EQ(1, seenObserverReferences);
  EXPECT_EQ(0, observers.References());
}

TEST(ObserverTopicTest, WithoutObserverServiceTheTopicIsSkipped) {
  RecordingObserverService observers;
  RecordingServiceManager manager(&observers);
  manager.SetOffersObserverService(false);
  ScopedStubServiceManager installed(&manager);
  EXPECT_EQ(host::NS_ERROR_FACTORY_NOT_REGISTERED, host::NotifyObserverTopic("a:topic", L"1"));
  // The service is asked for once, with no second try, and the lookup's error code is what the
  // caller gets.
  EXPECT_EQ(1, manager.Requests());
  EXPECT_TRUE(observers.Topics().empty());
  EXPECT_EQ(1, manager.References()) << "the manager's reference from the stub released";
}

// The interfaces are called through their slots the way another compiler's code calls them:
// stdcall with the object first, slot numbers as the platform fixes them.
TEST(ObserverTopicTest, SlotsAndCallingConventionAsThePlatformCallsThem) {
  RecordingObserverService observers;
  RecordingServiceManager manager(&observers);
  using GetByContract = host::nsresult(__stdcall*)(void* self, const char*, const host::nsIID&,
                                                   void**);
  using Notify = host::nsresult(__stdcall*)(void* self, void*, const char*, const wchar_t*);
  using Release = host::nsrefcnt(__stdcall*)(void* self);
  // The object begins with the pointer to its table of methods. The cast to the interface comes
  // first so that the address is that of the part whose table is meant.
  void** managerSlots = *reinterpret_cast<void***>(static_cast<host::nsIServiceManager*>(&manager));
  void* service = nullptr;
  // Slots 0 to 2 are QueryInterface, AddRef and Release of nsISupports, so slot 4 is the
  // interface's second own method. A method inserted before it would make this call land on the
  // wrong one.
  EXPECT_EQ(host::NS_OK, reinterpret_cast<GetByContract>(managerSlots[4])(
                             static_cast<host::nsIServiceManager*>(&manager),
                             host::kObserverServiceContractId, host::nsIObserverService::kIID,
                             &service));
  ASSERT_EQ(static_cast<host::nsIObserverService*>(&observers), service);
  void** observerSlots = *reinterpret_cast<void***>(service);
  // Slot 5 is likewise the third method after the three of nsISupports.
  EXPECT_EQ(host::NS_OK,
            reinterpret_cast<Notify>(observerSlots[5])(service, nullptr, "slot:topic", L"d"));
  EXPECT_EQ(std::vector<std::wstring>{L"d"}, observers.DataOf("slot:topic"));
  // The lookup through slot 4 took the only reference, so releasing it through the table answers
  // 0.
  EXPECT_EQ(0u, reinterpret_cast<Release>(observerSlots[2])(service));
}

}  // namespace

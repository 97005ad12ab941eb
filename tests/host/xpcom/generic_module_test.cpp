// The generic module and factory over a test component's records: interfaces, class objects
// by class id, the factory's answers, registration through the registrar, and references.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "host/xpcom/generic_module.h"
#include "tests/support/xpcom_stub/recording_services.h"

namespace {

using host::GenericModule;
using host::nsCID;
using host::nsIFactory;
using host::nsIID;
using host::nsIModule;
using host::nsISupports;
using host::nsresult;
using host::testing::RecordingComponentManager;
using host::testing::RecordingRegistrar;

// The two ids differ in the last byte alone, 8 against 9, so a comparison that stops before the
// end of the id would take one for the other.
constexpr nsCID kTestCid = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr nsCID kOtherCid = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};

// What the constructor procedure saw and does.
struct ConstructorLog {
  int calls = 0;
  // Kept for comparing addresses; nothing is called through it.
  nsISupports* outer = nullptr;
  nsIID iid{};
  // Both throwing actions leave the procedure before the result is written, so they test what the
  // factory itself puts in the out pointer.
  enum class Action { kAnswer, kThrowBadAlloc, kThrowOther } action = Action::kAnswer;
  nsresult answer = host::NS_OK;
} g_log;

// Stands for the created object by its address alone. It is a plain int, so no interface method,
// not even Release, may be called on the result.
int g_object;

// The arguments are recorded before the action is looked at, so a call that throws is still
// counted.
nsresult TestConstructor(nsISupports* outer, const nsIID& iid, void** result) {
  ++g_log.calls;
  g_log.outer = outer;
  g_log.iid = iid;
  if (g_log.action == ConstructorLog::Action::kThrowBadAlloc) throw std::bad_alloc();
  if (g_log.action == ConstructorLog::Action::kThrowOther) throw std::runtime_error("failed");
  *result = &g_object;
  // The result is set even when the answer is a failure code, which lets the "refused" row see
  // whether the factory changes either of them.
  return g_log.answer;
}

const host::ModuleComponentInfo kComponents[] = {{"Test Component", kTestCid,
                                                  "@test/component;1", &TestConstructor,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, 0}};
// The 1 is the number of records in kComponents and has to grow with that array.
const host::ModuleInfo kModuleInfo = {host::kModuleInfoVersion, "TestModule", kComponents, 1,
                                      nullptr, nullptr};

class GenericModuleTest : public ::testing::Test {
 protected:
  // The log is a global and outlives the fixture, so calls counted by an earlier test would
  // otherwise show up here.
  void SetUp() override { g_log = ConstructorLog(); }

  // Each successful call takes a reference on the factory that the caller has to release.
  nsIFactory* GetFactory() {
    void* factory = nullptr;
    // An EXPECT is used because the ASSERT macros return without a value and do not compile in
    // this function; callers check for null themselves.
    EXPECT_EQ(host::NS_OK, module_.GetClassObject(nullptr, kTestCid, nsIFactory::kIID, &factory));
    return static_cast<nsIFactory*>(factory);
  }

  GenericModule module_{&kModuleInfo};
};

TEST_F(GenericModuleTest, ModuleAnswersItsInterfacesAndNeverGoes) {
  struct Case {
    const char* what;
    nsIID iid;
    nsresult expected;
  } cases[] = {
      {"module", nsIModule::kIID, host::NS_OK},
      {"root", nsISupports::kIID, host::NS_OK},
      {"factory's is not the module's", nsIFactory::kIID, host::NS_NOINTERFACE},
      {"another", kOtherCid, host::NS_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // The value 1 is no real pointer. A null afterwards must have been written by the call.
    void* result = reinterpret_cast<void*>(1);
    EXPECT_EQ(c.expected, module_.QueryInterface(c.iid, &result)) << c.what;
    if (c.expected == host::NS_OK) {
      EXPECT_EQ(static_cast<nsIModule*>(&module_), result) << c.what;
      // The successful query took the count from 0 to 1, so this release answers 0 and each row
      // starts from the same count.
      EXPECT_EQ(0u, module_.Release()) << c.what;
    } else {
      EXPECT_EQ(nullptr, result) << c.what;
    }
  }
  EXPECT_EQ(host::NS_ERROR_NULL_POINTER, module_.QueryInterface(nsIModule::kIID, nullptr));
  // Releasing more than was taken neither wraps nor deletes the static object.
  EXPECT_EQ(0u, module_.Release());
  // Had the surplus release above taken the count below 0, this would answer 0 and not 1.
  EXPECT_EQ(1u, module_.AddRef());
  EXPECT_EQ(0u, module_.Release());
}

TEST_F(GenericModuleTest, ClassObjectOnlyForItsOwnClassId) {
  void* result = reinterpret_cast<void*>(1);
  EXPECT_EQ(host::NS_ERROR_FACTORY_NOT_REGISTERED,
            module_.GetClassObject(nullptr, kOtherCid, nsIFactory::kIID, &result));
  EXPECT_EQ(nullptr, result);
  EXPECT_EQ(host::NS_ERROR_NULL_POINTER,
            module_.GetClassObject(nullptr, kTestCid, nsIFactory::kIID, nullptr));
  result = reinterpret_cast<void*>(1);
  // The class id is the right one here, so the refusal concerns the interface: a factory cannot be
  // asked for as a module.
  EXPECT_EQ(host::NS_NOINTERFACE,
            module_.GetClassObject(nullptr, kTestCid, nsIModule::kIID, &result));
  EXPECT_EQ(nullptr, result);

  nsIFactory* factory = GetFactory();
  ASSERT_NE(nullptr, factory);
  nsIFactory* again = GetFactory();
  EXPECT_EQ(factory, again) << "one static factory per component";
  EXPECT_EQ(host::NS_OK, factory->LockFactory(host::PR_TRUE));
  // Two requests made two references, so the releases answer 1 and then 0. If LockFactory held a
  // reference as well, they would answer 2 and 1.
  EXPECT_EQ(1u, factory->Release());
  EXPECT_EQ(0u, again->Release());
  EXPECT_EQ(0, g_log.calls) << "no instance made by asking for the factory";
}

TEST_F(GenericModuleTest, FactoryPassesItsArgumentsAndTurnsThrowsIntoCodes) {
  nsIFactory* factory = GetFactory();
  ASSERT_NE(nullptr, factory);
  int outer;
  struct Case {
    const char* what;
    ConstructorLog::Action action;
    nsresult answer;
    nsresult expected;
    // True for the refused row too: the factory hands on what the constructor stored and does not
    // clear it because of a failure code.
    bool gotObject;
  } cases[] = {
      {"made", ConstructorLog::Action::kAnswer, host::NS_OK, host::NS_OK, true},
      {"refused", ConstructorLog::Action::kAnswer, host::NS_NOINTERFACE, host::NS_NOINTERFACE,
       true},
      {"out of memory", ConstructorLog::Action::kThrowBadAlloc, host::NS_OK,
       host::NS_ERROR_OUT_OF_MEMORY, false},
      {"any other throw", ConstructorLog::Action::kThrowOther, host::NS_OK,
       host::NS_ERROR_FAILURE, false},
  };
  for (const Case& c : cases) {
    g_log = ConstructorLog();
    g_log.action = c.action;
    g_log.answer = c.answer;
    void* result = reinterpret_cast<void*>(1);
    // The interface id asked for differs from the component's class id, so the log shows that the
    // request's id arrives and not the component's own.
    EXPECT_EQ(c.expected, factory->CreateInstance(reinterpret_cast<nsISupports*>(&outer),
                                                  kOtherCid, &result))
        << c.what;
    EXPECT_EQ(1, g_log.calls) << c.what;
    EXPECT_EQ(reinterpret_cast<nsISupports*>(&outer), g_log.outer) << c.what;
    EXPECT_TRUE(g_log.iid == kOtherCid) << c.what;
    EXPECT_EQ(c.gotObject ? static_cast<void*>(&g_object) : nullptr, result) << c.what;
  }
  // Without the reset the last row's call would still be counted, and the check for 0 below would
  // fail.
  g_log = ConstructorLog();
  EXPECT_EQ(host::NS_ERROR_NULL_POINTER,
            factory->CreateInstance(nullptr, nsISupports::kIID, nullptr));
  EXPECT_EQ(0, g_log.calls) << "nothing made for a NULL out pointer";
  factory->Release();
}

TEST_F(GenericModuleTest, RegistrationGoesThroughTheRegistrarAndReleasesIt) {
  RecordingRegistrar registrar;
  RecordingComponentManager manager(&registrar);
  // An opaque value that is compared and never dereferenced, so no real file object is needed.
  auto* location = reinterpret_cast<host::nsIFile*>(0x1234);
  EXPECT_EQ(host::NS_OK, module_.RegisterSelf(&manager, location, "rel:test.dll", "native"));
  ASSERT_EQ(1u, registrar.records.size());
  // This reference is read only before the next registrar call, which adds a record and, in a
  // vector, may move the earlier ones.
  const host::testing::RegistrationRecord& made = registrar.records[0];
  EXPECT_EQ("register", made.operation);
  EXPECT_TRUE(made.cid == kTestCid);
  EXPECT_EQ("Test Component", made.className);
  EXPECT_EQ("@test/component;1", made.contractId);
  EXPECT_EQ(location, made.location);
  EXPECT_EQ("rel:test.dll", made.loaderStr);
  EXPECT_EQ("native", made.type);

  EXPECT_EQ(host::NS_OK, module_.UnregisterSelf(&manager, location, "rel:test.dll"));
  ASSERT_EQ(2u, registrar.records.size());
  EXPECT_EQ("unregister", registrar.records[1].operation);
  EXPECT_TRUE(registrar.records[1].cid == kTestCid);
  EXPECT_EQ(location, registrar.records[1].location);

  // From here the registrar refuses, and RegisterSelf has to return that code unchanged.
  registrar.answer = host::NS_ERROR_FAILURE;
  EXPECT_EQ(host::NS_ERROR_FAILURE, module_.RegisterSelf(&manager, location, "", ""));
  // Three calls have gone through the registrar by now, the last one failing, so a count of 0
  // covers the failure path as well.
  EXPECT_EQ(0, registrar.References()) << "every registrar reference released";
  EXPECT_EQ(0, manager.References());

  // A manager that has no registrar to offer gives a different code from a missing manager.
  RecordingComponentManager withoutRegistrar(nullptr);
  EXPECT_EQ(host::NS_NOINTERFACE, module_.RegisterSelf(&withoutRegistrar, location, "", ""));
  EXPECT_EQ(host::NS_ERROR_NULL_POINTER, module_.RegisterSelf(nullptr, location, "", ""));
}

TEST_F(GenericModuleTest, NeverUnloads) {
  // Starts as true so that the false below must come from the call.
  host::PRBool canUnload = host::PR_TRUE;
  EXPECT_EQ(host::NS_OK, module_.CanUnload(nullptr, &canUnload));
  EXPECT_EQ(host::PR_FALSE, canUnload);
  EXPECT_EQ(host::NS_ERROR_NULL_POINTER, module_.CanUnload(nullptr, nullptr));
}

}  // namespace

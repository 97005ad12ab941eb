// The component model's contract of the component: NSGetModule and the module records, the
// factory (aggregation, another class id, a foreign interface, NULL out pointers, the one live
// component), reference counting and registration; and the scriptable interface's slots as a
// caller of another compiler reaches them.
#include <gtest/gtest.h>

#include <cstring>

#include "host/thunderbird/extension_module.h"
#include "host/thunderbird/observer_topics.h"
#include "tests/host/thunderbird/extension_fixture.h"

namespace host {
namespace testing {
namespace {

// A class id the module has no record for; asking for it must give
// NS_ERROR_FACTORY_NOT_REGISTERED.
constexpr nsCID kOtherCid = {0xe3642fac, 0x13ff, 0x4d18, {0x8b, 0x28, 0xd8, 0x52, 0xad, 0xbe, 0xbc, 0xee}};

class ComponentContractTest : public ExtensionTest {
 protected:
  // Gets the factory the way the mail client does, through NSGetModule and GetClassObject. The
  // caller owns the reference it gets and must release it. The module reference goes before the
  // return, so the factory has to work without the caller holding the module. The checks are
  // EXPECT because ASSERT can only be used in a function returning void.
  nsIFactory* Factory() {
    nsIModule* module = nullptr;
    EXPECT_EQ(NS_OK, NSGetModule(nullptr, nullptr, &module));
    void* factory = nullptr;
    EXPECT_EQ(NS_OK, module->GetClassObject(nullptr, kThunderbirdExtensionCid, nsIFactory::kIID,
                                            &factory));
    module->Release();
    return static_cast<nsIFactory*>(factory);
  }
};

TEST_F(ComponentContractTest, ModuleRecords) {
  EXPECT_EQ(NS_ERROR_NULL_POINTER, NSGetModule(nullptr, nullptr, nullptr));
  nsIModule* module = nullptr;
  ASSERT_EQ(NS_OK, NSGetModule(nullptr, nullptr, &module));
  EXPECT_EQ(static_cast<nsIModule*>(GetExtensionModule()), module);
  module->Release();

  const ModuleInfo& info = kExtensionModuleInfo;
  EXPECT_EQ(0x15000u, info.version);
  EXPECT_STREQ("\"BaitwardThunderbirdExtensionModule\"", info.moduleName);
  // Fatal on purpose: components[0] is read below and must exist.
  ASSERT_EQ(1u, info.componentCount);
  EXPECT_EQ(nullptr, info.constructor);
  EXPECT_EQ(nullptr, info.destructor);
  const ModuleComponentInfo& component = info.components[0];
  EXPECT_STREQ("Baitward Thunderbird Extension", component.description);
  EXPECT_TRUE(component.cid == IThunderbirdExtension::kIID) << "the class id is the interface id";
  EXPECT_EQ(0, std::strncmp(component.contractId, "@", 1));
  const char kSuffix[] = "/Thunderbird/ThunderbirdExtension;1";
  const size_t length = std::strlen(component.contractId);
  // sizeof counts the closing zero, so kSuffix has 35 characters and sizeof gives 36. A length
  // above 36 leaves at least two characters ahead of the suffix, the "@" and one more, and keeps
  // the subtraction below from wrapping.
  ASSERT_GT(length, sizeof(kSuffix));
  EXPECT_STREQ(kSuffix, component.contractId + length - (sizeof(kSuffix) - 1));
  // The record must point at this very function, since it is what makes the component for the
  // generic factory.
  EXPECT_EQ(&CreateExtensionInstance, component.constructor);
  EXPECT_EQ(nullptr, component.registerSelfProc);
  EXPECT_EQ(nullptr, component.unregisterSelfProc);
  EXPECT_EQ(nullptr, component.factoryDestructor);
  EXPECT_EQ(nullptr, component.getInterfacesProc);
  EXPECT_EQ(nullptr, component.getLanguageHelperProc);
  EXPECT_EQ(nullptr, component.classInfoGlobal);
  EXPECT_EQ(0u, component.flags);
}

TEST_F(ComponentContractTest, RegistrationAndOtherClassIds) {
  RecordingRegistrar registrar;
  RecordingComponentManager manager(&registrar);
  nsIModule* module = nullptr;
  ASSERT_EQ(NS_OK, NSGetModule(&manager, nullptr, &module));
  // Not a real file object, only a recognisable address. Registration must hand it on unchanged
  // and never call through it; the record is compared with it below.
  auto* location = reinterpret_cast<nsIFile*>(0x4321);
  EXPECT_EQ(NS_OK, module->RegisterSelf(&manager, location, "rel:x.dll", "native"));
  ASSERT_EQ(1u, registrar.records.size());
  EXPECT_TRUE(registrar.records[0].cid == kThunderbirdExtensionCid);
  EXPECT_EQ("Baitward Thunderbird Extension", registrar.records[0].className);
  EXPECT_EQ(kThunderbirdExtensionContractId, registrar.records[0].contractId);
  EXPECT_EQ(location, registrar.records[0].location);
  // Whatever reference registration took on the registrar must be given back by the time
  // RegisterSelf returns.
  EXPECT_EQ(0, registrar.References());

  // Starts as a non-null value, so the nullptr seen afterwards proves that the failing call
  // cleared the out pointer itself.
  void* result = reinterpret_cast<void*>(1);
  EXPECT_EQ(NS_ERROR_FACTORY_NOT_REGISTERED,
            module->GetClassObject(&manager, kOtherCid, nsIFactory::kIID, &result));
  EXPECT_EQ(nullptr, result);
  EXPECT_EQ(NS_ERROR_NULL_POINTER,
            module->GetClassObject(&manager, kThunderbirdExtensionCid, nsIFactory::kIID, nullptr));
  // Starts as PR_TRUE, so PR_FALSE can only come from the call. The call succeeds and the answer
  // is no: the DLL stays loaded once it is in.
  PRBool canUnload = PR_TRUE;
  EXPECT_EQ(NS_OK, module->CanUnload(&manager, &canUnload));
  EXPECT_EQ(PR_FALSE, canUnload);
  module->Release();
}

TEST_F(ComponentContractTest, FactoryRefusesWhatItMustAndMakesNothingThen) {
  nsIFactory* factory = Factory();
  ASSERT_NE(nullptr, factory);
  // Only its address is used, as a non-null outer object. The factory must refuse before it calls
  // anything on it, because there is no object behind it.
  int outer;
  struct Case {
    const char* what;
    nsISupports* outer;
    nsIID iid;
    nsresult expected;
  } cases[] = {
      {"aggregation", reinterpret_cast<nsISupports*>(&outer), IThunderbirdExtension::kIID,
       NS_ERROR_NO_AGGREGATION},
      {"a foreign interface destroys the new object", nullptr, nsIFactory::kIID, NS_NOINTERFACE},
  };
  // Every refusal has to leave three things: its own error code, a cleared out pointer and no live
  // component. The second case gets as far as an object that does not know the interface, so that
  // object must be gone again.
  for (const Case& c : cases) {
    void* result = reinterpret_cast<void*>(1);
    EXPECT_EQ(c.expected, factory->CreateInstance(c.outer, c.iid, &result)) << c.what;
    EXPECT_EQ(nullptr, result) << c.what;
    EXPECT_EQ(nullptr, BaitwardThunderbirdExtension::GetInstance()) << c.what;
  }
  // Without an out pointer nobody could release a new object, so the call must fail without
  // leaving one alive.
  EXPECT_EQ(NS_ERROR_NULL_POINTER,
            factory->CreateInstance(nullptr, IThunderbirdExtension::kIID, nullptr));
  EXPECT_EQ(nullptr, BaitwardThunderbirdExtension::GetInstance());
  factory->Release();
}

TEST_F(ComponentContractTest, OneLiveComponentAndReleaseToZeroDestroysOnce) {
  nsIFactory* factory = Factory();
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(NS_OK, factory->CreateInstance(nullptr, IThunderbirdExtension::kIID, &first));
  // Asking for nsISupports must give the same address as the component's own interface; the raw
  // pointers are compared below. The second call makes no new object but adds a reference, hence
  // the count of 2.
  ASSERT_EQ(NS_OK, factory->CreateInstance(nullptr, nsISupports::kIID, &second));
  // The factory goes first: the component must live on its own references.
  factory->Release();
  auto* extension = static_cast<IThunderbirdExtension*>(first);
  EXPECT_EQ(first, second) << "the live component is handed out again";
  EXPECT_EQ(2u, BaitwardThunderbirdExtension::GetInstance()->GetReferenceCount());

  void* query = nullptr;
  EXPECT_EQ(NS_ERROR_NULL_POINTER, extension->QueryInterface(nsISupports::kIID, nullptr));
  // A refused query clears the out pointer and adds no reference. AddRef returning 3 below shows
  // that the count was still 2.
  query = reinterpret_cast<void*>(1);
  EXPECT_EQ(NS_NOINTERFACE, extension->QueryInterface(nsIFactory::kIID, &query));
  EXPECT_EQ(nullptr, query);
  // The count runs 2, 3, 2, 1, 0. The last Release destroys the component, so extension must not
  // be touched after it; only the static GetInstance is asked.
  EXPECT_EQ(3u, extension->AddRef());
  EXPECT_EQ(2u, extension->Release());
  EXPECT_EQ(1u, extension->Release());
  EXPECT_EQ(0u, extension->Release());
  EXPECT_EQ(nullptr, BaitwardThunderbirdExtension::GetInstance()) << "destroyed";
}

// Slots of IThunderbirdExtension as the script side's glue calls them: stdcall, object first.
TEST_F(ComponentContractTest, ScriptableSlotsInOrder) {
  MakeComponent();
  IThunderbirdExtension* extension = component_;
  // The first word of the object points to its table of functions. Slots 0 to 2 are
  // QueryInterface, AddRef and Release from nsISupports, and the interface's own methods follow.
  // Callers reach a method by its position alone, so moving or inserting a virtual method breaks
  // them without any compile error.
  void** slots = *reinterpret_cast<void***>(extension);
  using SetCount = nsresult(__stdcall*)(void*, int32_t);
  using LoadString = nsresult(__stdcall*)(void*, uint32_t);
  using NoArguments = nsresult(__stdcall*)(void*);
  using AddRef = nsrefcnt(__stdcall*)(void*);

  // MakeComponent left one reference, so AddRef through slot 1 returns 2, and the plain Release
  // after it returns to 1 for TearDown.
  EXPECT_EQ(2u, reinterpret_cast<AddRef>(slots[1])(extension));
  EXPECT_EQ(1u, extension->Release());
  // The value read back on the next line shows that slot 12 is the right method and that its
  // argument arrives intact; a wrong slot could still return NS_OK.
  EXPECT_EQ(NS_OK, reinterpret_cast<SetCount>(slots[12])(extension, 17));
  EXPECT_EQ(17, component_->GetPhishingFolderCount());
  EXPECT_EQ(NS_OK, reinterpret_cast<LoadString>(slots[11])(extension, 103));
  EXPECT_EQ(1u, observers_.CountOf(kTopicResourceLoaded));
  // Slot 4 is StopChecking, which shows its message.
  EXPECT_EQ(NS_OK, reinterpret_cast<NoArguments>(slots[4])(extension));
  EXPECT_EQ(1u, LibraryCalls("MessageWindow", "Show").size());
}

}  // namespace
}  // namespace testing
}  // namespace host

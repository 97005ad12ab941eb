// The component DLL as the mail client meets it: loaded by path beside the stand-in
// "xpcom.dll", one export, registered and created through the module, driven through the
// scriptable interface, and released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "host/thunderbird/i_thunderbird_extension.h"
#include "host/thunderbird/observer_topics.h"
#include "host/xpcom/ns_imodule.h"
#include "tests/support/xpcom_stub/recording_services.h"

namespace host {
namespace testing {
namespace {

using GetModuleEntry = nsresult(__cdecl*)(nsIComponentManager*, nsIFile*, nsIModule**);

// Full path of the DLL in the running program's folder: "C:\out\tests.exe" gives
// "C:\out\BaitwardThunderbirdExtension.dll". The cut is one past the last backslash, so the
// backslash stays. The load flag used below needs an absolute path.
std::wstring ComponentPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder + L"BaitwardThunderbirdExtension.dll";
}

// The names in the module's export directory.
std::vector<std::string> ExportedNames(HMODULE module) {
  // A module handle is the address where the image is mapped. The offsets in its headers are
  // relative to that address, so each one is added to base.
  auto* base = reinterpret_cast<const unsigned char*>(module);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::vector<std::string> names;
  // A zero address means that the image has no export directory; the list stays empty.
  if (!entry.VirtualAddress) return names;
  auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
  auto* nameOffsets = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
  for (DWORD i = 0; i < directory->NumberOfNames; ++i)
    names.push_back(reinterpret_cast<const char*>(base + nameOffsets[i]));
  // An export by ordinal only adds to the functions but not to the names, so it would be missing
  // from the returned list. Equal counts rule that out.
  EXPECT_EQ(directory->NumberOfNames, directory->NumberOfFunctions) << "no export by ordinal only";
  return names;
}

TEST(ComponentDllTest, LoadedByPathOneExportAndDrivenThroughItsInterface) {
  // The order matters: locals are destroyed in reverse, so the installed stub goes before the
  // service manager it points to, and that goes before the observer service.
  RecordingObserverService observers;
  RecordingServiceManager services(&observers);
  ScopedStubServiceManager installed(&services);

  // With this flag Windows looks for the DLL's own dependencies in the DLL's folder instead of the
  // program's, as for a component loaded by path.
  HMODULE dll = LoadLibraryExW(ComponentPath().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(nullptr, dll) << GetLastError();
  // Comparing the whole list checks two things at once: nothing else is exported, and the name
  // carries no decoration, so GetProcAddress finds it.
  EXPECT_EQ(std::vector<std::string>{"NSGetModule"}, ExportedNames(dll));
  auto getModule =
      reinterpret_cast<GetModuleEntry>(reinterpret_cast<void*>(GetProcAddress(dll, "NSGetModule")));
  ASSERT_NE(nullptr, getModule);

  RecordingRegistrar registrar;
  RecordingComponentManager manager(&registrar);
  nsIModule* module = nullptr;
  ASSERT_EQ(NS_OK, getModule(&manager, nullptr, &module));
  // The location may be null here; the contract id in the record does not depend on it.
  ASSERT_EQ(NS_OK, module->RegisterSelf(&manager, nullptr, "rel:BaitwardThunderbirdExtension.dll",
                                        "native"));
  ASSERT_EQ(1u, registrar.records.size());
  EXPECT_EQ(kThunderbirdExtensionContractId, registrar.records[0].contractId);
  void* factory = nullptr;
  ASSERT_EQ(NS_OK, module->GetClassObject(&manager, kThunderbirdExtensionCid, nsIFactory::kIID,
                                          &factory));
  void* object = nullptr;
  ASSERT_EQ(NS_OK, static_cast<nsIFactory*>(factory)->CreateInstance(
                       nullptr, IThunderbirdExtension::kIID, &object));
  auto* extension = static_cast<IThunderbirdExtension*>(object);

  // The topic's data is the id, an underscore and the text, so 105 arrives as "105_No Phishing".
  // The text has to come from the DLL's resources, not from the test program's.
  EXPECT_EQ(NS_OK, extension->LoadResourceString(105));
  EXPECT_EQ(std::vector<std::wstring>{L"105_No Phishing"}, observers.DataOf(kTopicResourceLoaded))
      << "the DLL's own English strings";
  // Only the headers are given; body, sender and subject may be null. The selection is still
  // answered with one status topic.
  EXPECT_EQ(NS_OK, extension->OnMailSelected("Message-ID: <dll@x>", nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(std::vector<std::wstring>{L"6"}, observers.DataOf(kTopicChangeStatusButton));
  // Observers belong to the user-interface thread, so each topic must have been sent on the thread
  // that made the calls.
  for (const TopicRecord& topic : observers.Topics())
    EXPECT_EQ(GetCurrentThreadId(), topic.thread) << topic.topic;

  // The component goes first, then the factory and the module. The counts are read only after all
  // three, when any reference still held would show as a leak.
  EXPECT_EQ(0u, extension->Release());
  static_cast<nsIFactory*>(factory)->Release();
  module->Release();
  EXPECT_EQ(0, observers.References());
  EXPECT_EQ(1, services.References()) << "only the stub's own reference is left";
  EXPECT_EQ(0, registrar.References());
  // The module says it cannot be unloaded; the library stays loaded.
}

}  // namespace
}  // namespace testing
}  // namespace host

/*
 * Loads the component's DLL as its platform would, through NSGetModule, registration and a
 * factory, and drives the resulting object from scenario commands. Load must succeed before Run,
 * CheckContract and Release, which refuse to work without an extension. Topics the component
 * raises meanwhile arrive in OnTopic, which prints them and plays the script side by calling back
 * into the component. Platform holds the recording services and the module and extension pointers
 * that these methods share.
 */
#include "tests/support/test_host/component_driver.h"

#include <cstdio>

#include "host/thunderbird/i_thunderbird_extension.h"
#include "host/xpcom/ns_ifactory.h"
#include "host/xpcom/ns_ifile.h"
#include "host/xpcom/ns_imodule.h"
#include "tests/support/test_host/json_lines.h"
#include "tests/support/xpcom_stub/recording_services.h"
#include "tools/json_writer/json_writer.h"

namespace test_host {

namespace {

using NSGetModuleFunction = host::nsresult(__cdecl*)(host::nsIComponentManager*, host::nsIFile*,
                                                     host::nsIModule**);

// Code("RegisterSelf", 0x80004005) gives "RegisterSelf failed: 0x80004005".
std::string Code(const char* step, host::nsresult result) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed: 0x%08X", step, static_cast<unsigned>(result));
  return text;
}

// The location the platform hands to registration: opaque to the component.
class OpaqueFile final : public host::nsIFile {
 public:
  host::nsresult XPCOM_METHOD QueryInterface(const host::nsIID&, void** result) override {
    if (result) *result = nullptr;
    return host::NS_NOINTERFACE;
  }
  host::nsrefcnt XPCOM_METHOD AddRef() override { return ++references_; }
  // Only counts: the object is a member of Platform, so reaching zero must not delete it.
  host::nsrefcnt XPCOM_METHOD Release() override { return --references_; }
  int32_t references() const { return static_cast<int32_t>(references_); }

 private:
  host::nsrefcnt references_ = 0;
};

}  // namespace

// The order of the members matters. services and manager are built with the addresses of observers
// and registrar, which must come before them, and handed_over is destroyed before the services it
// points to.
struct ComponentDriver::Platform {
  host::testing::RecordingObserverService observers;
  host::testing::RecordingServiceManager services{&observers};
  host::testing::RecordingRegistrar registrar;
  host::testing::RecordingComponentManager manager{&registrar};
  OpaqueFile location;
  std::unique_ptr<host::testing::ScopedStubServiceManager> handed_over;
  // Raw pointers, each standing for one reference that ComponentDriver::Release gives back by
  // hand.
  host::nsIModule* module = nullptr;
  host::IThunderbirdExtension* extension = nullptr;
};

// The constructing thread is taken as the user-interface thread, against which OnTopic measures
// the others.
ComponentDriver::ComponentDriver()
    : platform_(std::make_unique<Platform>()), ui_thread_(GetCurrentThreadId()) {}

ComponentDriver::~ComponentDriver() {
  std::string ignored;
  // Nobody can receive the problems here; a caller who wants them must call Release before
  // destroying the driver.
  if (platform_->extension) (void)Release(&ignored);
  // The module stays loaded: the platform never unloads a component that cannot say yes.
}

bool ComponentDriver::Available() { return true; }

bool ComponentDriver::loaded() const { return platform_->extension != nullptr; }

// Each step needs the one before it, and the first failure ends the load with its reason. The
// extension pointer comes from the last step, so loaded() stays false after a failure.
bool ComponentDriver::Load(const std::wstring& path, bool observerService, std::string* reason) {
  Platform& p = *platform_;
  if (p.extension) {
    *reason = "load: the component is loaded already";
    return false;
  }
  // Cleared before any code of the component runs; after an earlier Release, OnTopic would
  // otherwise count the new component's topics as late.
  released_ = false;
  p.services.SetOffersObserverService(observerService);
  // The listener and the service manager are in place before the DLL is loaded, so that topics
  // raised during loading and creation are recorded too.
  p.observers.on_topic = [this](const host::testing::TopicRecord& record) {
    OnTopic(record.topic, record.hasData, record.data, record.thread);
  };
  p.handed_over = std::make_unique<host::testing::ScopedStubServiceManager>(&p.services);

  // With this flag the DLL's dependencies are looked for in its own folder instead of the host's,
  // which requires an absolute path.
  module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module_) {
    char text[64];
    std::snprintf(text, sizeof text, "LoadLibraryExW failed: %lu", GetLastError());
    *reason = text;
    return false;
  }
  // The step through void* keeps compilers from warning about a cast between unrelated function
  // types.
  auto getModule = reinterpret_cast<NSGetModuleFunction>(
      reinterpret_cast<void*>(GetProcAddress(module_, "NSGetModule")));
  if (!getModule) {
    char text[64];
    std::snprintf(text, sizeof text, "the export NSGetModule is missing: %lu", GetLastError());
    *reason = text;
    return false;
  }
  host::nsresult result = getModule(&p.manager, &p.location, &p.module);
  // A success code with a null module is a failure too, as the module is called next.
  if (host::NS_FAILED(result) || !p.module) {
    *reason = Code("NSGetModule", result);
    return false;
  }
  result = p.module->RegisterSelf(&p.manager, &p.location, "rel:BaitwardThunderbirdExtension.dll",
                                  "application/x-mozilla-native");
  if (host::NS_FAILED(result)) {
    *reason = Code("RegisterSelf", result);
    return false;
  }
  // What the module recorded in the registrar, as the platform would store it.
  for (size_t i = registrations_printed_; i < p.registrar.records.size(); ++i) {
    // The registrar keeps its records across loads, so printing goes on where it stopped: after a
    // first load with two records, the next starts at index 2.
    const host::testing::RegistrationRecord& record = p.registrar.records[i];
    std::string line;
    tools::JsonWriter json(&line, tools::BadUtf16::kEscape);
    json.BeginObject();
    json.Key("registered");
    json.BeginObject();
    json.Key("operation");
    json.Latin1String(record.operation.data(), record.operation.size());
    json.Key("class");
    json.Latin1String(record.className.data(), record.className.size());
    json.Key("contract");
    json.Latin1String(record.contractId.data(), record.contractId.size());
    json.Key("own_cid");
    json.Bool(record.cid == host::kThunderbirdExtensionCid);
    json.Key("location_passed");
    // Compares addresses: true when the module passed on the very object it was given.
    json.Bool(record.location == &p.location);
    json.EndObject();
    json.EndObject();
    JsonLines::Instance().Print(line);
  }
  registrations_printed_ = p.registrar.records.size();
  host::nsIFactory* factory = nullptr;
  result = p.module->GetClassObject(&p.manager, host::kThunderbirdExtensionCid,
                                    host::nsIFactory::kIID, reinterpret_cast<void**>(&factory));
  if (host::NS_FAILED(result) || !factory) {
    *reason = Code("GetClassObject", result);
    return false;
  }
  result = factory->CreateInstance(nullptr, host::IThunderbirdExtension::kIID,
                                   reinterpret_cast<void**>(&p.extension));
  // Released before the result is examined, so that the failure path does not keep the factory
  // alive.
  factory->Release();
  if (host::NS_FAILED(result) || !p.extension) {
    // A failing call may still have written the pointer, and loaded() and Run go by it alone.
    p.extension = nullptr;
    *reason = Code("CreateInstance", result);
    return false;
  }
  return true;
}

// Puts unusual requests to the module and its factory and prints what came back. True means only
// that the requests could be made; judging the codes is left to whoever reads the line.
bool ComponentDriver::CheckContract(std::string* reason) {
  Platform& p = *platform_;
  if (!p.extension || !p.module) {
    *reason = "load: no component loaded";
    return false;
  }
  // A class id the module does not offer.
  constexpr host::nsCID kOtherCid = {
      0x5d0c2a71, 0x0b7e, 0x4c55, {0x9a, 0x13, 0x6e, 0x2f, 0x84, 0xc1, 0x3d, 0x07}};
  void* other = nullptr;
  const host::nsresult otherClass =
      p.module->GetClassObject(&p.manager, kOtherCid, host::nsIFactory::kIID, &other);
  host::nsIFactory* factory = nullptr;
  const host::nsresult got = p.module->GetClassObject(
      &p.manager, host::kThunderbirdExtensionCid, host::nsIFactory::kIID,
      reinterpret_cast<void**>(&factory));
  if (host::NS_FAILED(got) || !factory) {
    *reason = Code("GetClassObject", got);
    return false;
  }
  void* aggregated = nullptr;
  // A non-null first argument asks for aggregation; the location merely serves as an outer object.
  const host::nsresult aggregation =
      factory->CreateInstance(&p.location, host::IThunderbirdExtension::kIID, &aggregated);
  void* foreign = nullptr;
  // Asks the new object for the factory's interface, which is not the extension's own.
  const host::nsresult foreignInterface =
      factory->CreateInstance(nullptr, host::nsIFactory::kIID, &foreign);
  void* second = nullptr;
  const host::nsresult again =
      factory->CreateInstance(nullptr, host::IThunderbirdExtension::kIID, &second);
  // True only when a second creation hands out the very pointer that Load received.
  const bool oneObject = host::NS_SUCCEEDED(again) && second == p.extension;
  // The second creation added a reference. If it were kept, the final Release would not come down
  // to 0 and would be reported as a problem.
  if (second) static_cast<host::IThunderbirdExtension*>(second)->Release();
  factory->Release();
  auto hex = [](host::nsresult code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return std::string(text);
  };
  std::string line;
  tools::JsonWriter json(&line, tools::BadUtf16::kEscape);
  json.BeginObject();
  json.Key("contract");
  json.BeginObject();
  const std::pair<const char*, std::string> codes[] = {
      {"other_class", hex(otherClass)},
      {"aggregation", hex(aggregation)},
      {"foreign_interface", hex(foreignInterface)}};
  for (const auto& [key, code] : codes) {
    json.Key(key);
    json.Latin1String(code.data(), code.size());
  }
  json.Key("null_out");
  // The three pointers start as null, so this is true when none of the three requests left an
  // object behind.
  json.Bool(!other && !aggregated && !foreign);
  json.Key("one_object");
  json.Bool(oneObject);
  json.EndObject();
  json.EndObject();
  JsonLines::Instance().Print(line);
  return true;
}

void ComponentDriver::OnTopic(const std::string& topic, bool hasData, const std::wstring& data,
                              DWORD thread) {
  const bool ui = thread == ui_thread_;
  // A topic without data is passed as null, which keeps it apart from one whose data is an empty
  // string.
  JsonLines::Instance().Print(TopicLine(topic, hasData ? data.c_str() : nullptr, data.size(), ui));
  if (released_) failures_.push_back("a topic after the component was destroyed: " + topic);
  if (!ui) failures_.push_back("a topic from another thread: " + topic);
  // Topics from other threads are printed and counted as failures, but neither kept here nor
  // answered.
  if (ui) topics_.push_back({topic, hasData, data});
  host::IThunderbirdExtension* extension = platform_->extension;
  // Without an extension there is nobody to answer. This is so during destruction, because Release
  // clears the pointer first.
  if (!ui || !extension) return;
  // The script side's answers, inside the notification as the platform's observers run.
  if (topic == "baitward:getPhishingCount") {
    extension->SetPhishingCount(folder_count_);
  } else if (topic == "baitward:showStatusReport" && has_selection_) {
    // Answers with the mail of the last "select" command; before the first one the topic gets no
    // answer.
    extension->ShowMailStatus(selection_.headers.c_str(), selection_.body.c_str(),
                              selection_.sender.c_str(), selection_.subject.c_str(), 0);
  } else if (topic == "baitward:initToolbarStrings") {
    for (uint32_t id : kToolbarStringIds) extension->LoadResourceString(id);
  }
  // Called after the built-in answer, so a listener finds the component already served.
  if (topic_listener_) topic_listener_(topic);
  // The answer's calls into the report library belong right after its topic.
  JsonLines::Instance().Drain();
}

// Calls the one method that the command names. True means that the call was made, not that it had
// an effect: what the component does shows in its topics.
bool ComponentDriver::Run(const ScenarioCommand& command, std::string* reason) {
  host::IThunderbirdExtension* extension = platform_->extension;
  if (!extension) {
    *reason = command.name + ": no component loaded";
    return false;
  }
  const std::string& name = command.name;
  const ScenarioMail& mail = command.mail;
  // A command without "error" passes 0.
  const uint32_t error = static_cast<uint32_t>(command.Number("error", 0));
  if (name == "select") {
    // Stored before the call, because the component may raise a topic from inside it that OnTopic
    // answers with this selection.
    selection_ = mail;
    has_selection_ = true;
    extension->OnMailSelected(mail.headers.c_str(), mail.body.c_str(), mail.sender.c_str(),
                              mail.subject.c_str(), error);
  } else if (name == "check") {
    extension->Button_checkForPhishing_OnClick(
        mail.headers.c_str(), mail.body.c_str(), mail.sender.c_str(), mail.subject.c_str(),
        static_cast<int32_t>(command.Number("key", -1)), error);
  } else if (name == "status") {
    extension->ShowMailStatus(mail.headers.c_str(), mail.body.c_str(), mail.sender.c_str(),
                              mail.subject.c_str(), error);
  } else if (name == "stop") {
    extension->StopChecking();
  } else if (name == "empty-folder") {
    extension->EmptyPhishingFolder();
  } else if (name == "statistics") {
    extension->ShowStatistics();
  } else if (name == "settings") {
    extension->ShowSettings();
  } else if (name == "help") {
    extension->ShowHelp();
  } else if (name == "string") {
    extension->LoadResourceString(static_cast<uint32_t>(command.Number("id", 0)));
  } else {
    *reason = name + ": not a method of the component";
    return false;
  }
  return true;
}

// Gives up the extension, then the module, then the service manager, and checks what is left. The
// component is gone afterwards even when problems make the result false.
bool ComponentDriver::Release(std::string* reason) {
  Platform& p = *platform_;
  if (!p.extension) {
    *reason = "release: no component loaded";
    return false;
  }
  host::IThunderbirdExtension* extension = p.extension;
  // Cleared before the call, so that nothing reaches the object through the driver while it is
  // being destroyed.
  p.extension = nullptr;
  // Everything before the component's destructor line.
  JsonLines::Instance().Drain();
  // Started after the drain, so that only the component's own destruction is timed.
  const ULONGLONG started = GetTickCount64();
  const host::nsrefcnt left = extension->Release();
  const ULONGLONG took = GetTickCount64() - started;
  // Set once the call has returned: topics sent during destruction are allowed, later ones become
  // failures.
  released_ = true;
  if (p.module) {
    p.module->Release();
    p.module = nullptr;
  }
  // Withdrawn last, so that the component and its module can still reach the services while they
  // let go of them.
  p.handed_over.reset();
  std::string problems;
  char text[96];
  // The checks gather all problems instead of stopping at the first, so one run shows every
  // leftover.
  if (left != 0) {
    std::snprintf(text, sizeof text, "the component's last Release answered %u; ", left);
    problems += text;
  }
  if (took > kMaxReleaseMs) {
    std::snprintf(text, sizeof text, "the component's destruction took %u ms; ",
                  static_cast<unsigned>(took));
    problems += text;
  }
  if (p.observers.References() != 0) {
    std::snprintf(text, sizeof text, "observer service references left: %d; ",
                  p.observers.References());
    problems += text;
  }
  if (p.services.References() != 0) {
    std::snprintf(text, sizeof text, "service manager references left: %d; ",
                  p.services.References());
    problems += text;
  }
  // Each problem ends in "; ", so the last two characters are cut: "a; b; " becomes "a; b".
  if (!problems.empty()) {
    *reason = problems.substr(0, problems.size() - 2);
    return false;
  }
  return true;
}

}  // namespace test_host

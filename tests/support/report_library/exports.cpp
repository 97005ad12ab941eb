// The stand-in report library's exports: the library's own CreateQuorvane, and
// GetQuorvaneControl for the tests (quorvane_control.h). At unload by FreeLibrary the windows
// of objects still alive are destroyed (their window procedure goes with the library), each
// such object is a breach, and the count is written to standard error for a person to see.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "tests/support/report_library/quorvane_control.h"
#include "tests/support/report_library/stand_in_factory.h"
#include "tests/support/report_library/stand_in_state.h"
#include "tests/support/report_library/stand_in_window.h"
#include "windows/reports/report_library.h"

using quorvane_stand_in::Fault;
using quorvane_stand_in::StandInState;

namespace {

// Keeps nothing itself and passes requests on to the shared StandInState. Objects are looked up by
// name at each call, so a test needs no pointer to them.
class Control final : public quorvane_stand_in::QuorvaneControl {
 public:
  std::string Log() override { return Safe([] { return StandInState::Get().LogText(); }); }
  void ClearLog() override { StandInState::Get().ClearLog(); }
  std::vector<std::string> Breaches() override {
    return Safe([] { return StandInState::Get().Breaches(); });
  }
  void ClearBreaches() override { StandInState::Get().ClearBreaches(); }
  std::vector<std::string> LiveObjects() override {
    return Safe([] { return StandInState::Get().LiveObjects(); });
  }
  std::string Newest(const std::string& kind) override {
    return Safe([&] { return StandInState::Get().Newest(kind); });
  }
  std::string ObjectOf(const void* window) override {
    return Safe([&] {
      auto* object = StandInState::Get().FindByInterface(window);
      return object ? object->Name() : std::string();
    });
  }
  std::string Content(const std::string& object) override {
    return Safe([&] {
      auto* found = StandInState::Get().Find(object);
      return found ? found->Content() : std::string();
    });
  }
  HWND WindowOf(const std::string& object) override {
    auto* found = StandInState::Get().Find(object);
    return found ? found->Window() : nullptr;
  }
  // False has two meanings: no object of that name, or an object that refused the event, as the
  // e-mail details do outside RunModal.
  bool FireEvent(const std::string& object, const std::string& event, const std::wstring& text,
                 uint32_t value) override {
    return Safe([&] {
      auto* found = StandInState::Get().Find(object);
      return found != nullptr && found->Fire(event, text, value);
    });
  }
  void SetModalScript(std::vector<quorvane_stand_in::ModalStep> steps) override {
    StandInState::Get().SetModalScript(std::move(steps));
  }
  bool ButtonRect(const std::string& object, const std::string& button, RECT* screen) override {
    return Safe([&] {
      auto* found = StandInState::Get().Find(object);
      return found != nullptr && found->ButtonRect(button, screen);
    });
  }
  void SetFault(const std::string& operation, Fault fault) override {
    StandInState::Get().SetFault(operation, fault);
  }
  void ClearFaults() override { StandInState::Get().ClearFaults(); }
  bool SavePng(const std::string& object, const std::wstring& path) override {
    return Safe([&] {
      // Find can give an object that is not a window, such as a content. The cast yields null for
      // those and for a name not found, so one test covers both.
      auto* found =
          dynamic_cast<quorvane_stand_in::StandInWindow*>(StandInState::Get().Find(object));
      return found != nullptr && found->SavePng(path);
    });
  }
  std::vector<std::string> CutTexts(const std::string& object) override {
    return Safe([&] {
      auto* found =
          dynamic_cast<quorvane_stand_in::StandInWindow*>(StandInState::Get().Find(object));
      // An unknown name gives one line instead of an empty list, which would read as a window
      // without cut texts.
      return found != nullptr ? found->CutTexts() : std::vector<std::string>{"no window " + object};
    });
  }

 private:
  // No failure of the stand-in itself leaves a control: it gives the empty result.
  template <typename Body>
  static auto Safe(Body body) -> decltype(body()) {
    try {
      return body();
    } catch (...) {
      StandInState::Get().Breach("stand-in control failed");
      // A value-initialised result of whatever type the body returns: false, an empty string or an
      // empty list.
      return decltype(body())();
    }
  }
};

}  // namespace

extern "C" __declspec(dllexport) windows::ReportFactory* BAITWARD_REPORT_EXPORT_CALL
CreateQuorvane(uint32_t argument) {
  StandInState& state = StandInState::Get();
  // The fault is read once, and both the log line and the outcome below follow that one value.
  const Fault fault = state.FaultOf("CreateQuorvane");
  // A failure to log is swallowed, so it cannot change whether the call throws, gives null or
  // makes a factory.
  try {
    state.Log("Library", "CreateQuorvane " + std::to_string(argument) +
                             (fault == Fault::kNull ? " -> null" : fault == Fault::kThrow ? " -> throws" : ""));
  } catch (...) {
  }
  // Stands outside both try blocks, so this exception reaches the caller; an exception while
  // making the factory becomes a breach and null instead.
  if (fault == Fault::kThrow) throw std::runtime_error("stand-in fault: CreateQuorvane");
  if (fault == Fault::kNull) return nullptr;
  try {
    auto factory = std::make_unique<quorvane_stand_in::StandInFactory>();
    // Taken before the move: factory is empty once Adopt has been given the ownership, and this
    // plain pointer is what is left to return.
    auto* made = factory.get();
    state.Log("Library", "CreateQuorvane -> " + state.Adopt("Factory", std::move(factory)));
    return made;
  } catch (...) {
    state.Breach("stand-in failed in CreateQuorvane");
    return nullptr;
  }
}

static_assert(std::is_same_v<decltype(&CreateQuorvane), windows::CreateQuorvaneFunction>,
              "the export has the signature the component looks up");

extern "C" __declspec(dllexport) quorvane_stand_in::QuorvaneControl* GetQuorvaneControl() {
  // Made at the first call and kept until the library goes; the caller must not delete it.
  static Control control;
  return &control;
}

static_assert(std::is_same_v<decltype(&GetQuorvaneControl),
                             quorvane_stand_in::GetQuorvaneControlFunction>,
              "the control export has the signature the tests look up");

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // On detach a null reserved means FreeLibrary or a load that failed. At process end it is not
  // null and the clean-up is skipped; by then the other threads have been stopped and may have
  // left locks or the heap in a half-changed state.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    try {
      const int alive = StandInState::Get().DestroyLiveWindows();
      if (alive > 0) {
        std::fprintf(stderr, "Quorvane stand-in: %d objects alive at FreeLibrary\n", alive);
        std::fflush(stderr);
      }
      // Comes after the windows are destroyed, since Windows does not unregister a class that
      // still has windows.
      quorvane_stand_in::UnregisterWindowClass();
    } catch (...) {
    }
  }
  return TRUE;
}

// An event handler bound to a member function of its owner (usually the window that holds the
// control): Invoke calls (target->*method)(sender, args) when both are set, and does nothing
// otherwise. The target is not owned and must outlive the delegates that hold the handler;
// the handler is made with new and handed to a Delegate, which counts it.
#pragma once

#include "ui/event_handler.h"

namespace ui {

template <typename Target>
class MemberEventHandler : public EventHandler {
 public:
  using Method = void (Target::*)(void* sender, EventArgs* args);

  MemberEventHandler(Target* target, Method method) : target_(target), method_(method) {}

  void Invoke(void* sender, EventArgs* args) override {
    if (target_ != nullptr && method_ != nullptr) (target_->*method_)(sender, args);
  }

 protected:
  ~MemberEventHandler() override = default;

 private:
  Target* target_;
  Method method_;
};

}  // namespace ui

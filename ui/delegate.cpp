/*
 * Stores an event's target and calls it when the event is raised. Each constructor sets at most
 * one of the two pointers and copying carries both over, so a raise reaches one target or none.
 */
#include "ui/delegate.h"

namespace ui {

Delegate::Delegate() : handler_(nullptr), function_(nullptr) {}

Delegate::Delegate(EventHandler* handler) : handler_(handler), function_(nullptr) {
  if (handler_ != nullptr) handler_->AddRef();
}

Delegate::Delegate(Function function) : handler_(nullptr), function_(function) {}

Delegate::Delegate(const Delegate& other) : handler_(other.handler_), function_(other.function_) {
  if (handler_ != nullptr) handler_->AddRef();
}

Delegate& Delegate::operator=(const Delegate& other) {
  EventHandler* old = handler_;
  if (other.handler_ != nullptr) other.handler_->AddRef();
  handler_ = other.handler_;
  function_ = other.function_;
  // Released last, once both fields hold the new values: if this destroys the old handler and its
  // destructor reaches back here, it finds a complete delegate.
  if (old != nullptr) old->Release();
  return *this;
}

Delegate::~Delegate() {
  if (handler_ != nullptr) handler_->Release();
}

void Delegate::Raise(void* sender, EventArgs* args) const {
  if (handler_ != nullptr) {
    // A handler that replaces the delegate it was raised from stays alive until it returns.
    struct Held {
      EventHandler* handler;
      explicit Held(EventHandler* h) : handler(h) { handler->AddRef(); }
      ~Held() { handler->Release(); }
    } held(handler_);
    held.handler->Invoke(sender, args);
  } else if (function_ != nullptr) {
    function_(sender, args);
  }
}

}  // namespace ui

// The event slot of a control: an EventHandler (one counted reference) or a plain function,
// or nothing. Copies share the handler; copying and assigning take the new reference before
// they drop the old one, so assigning a delegate to itself keeps its handler. A value used on
// the thread of its control.
#pragma once

#include "ui/event_handler.h"

namespace ui {

class Delegate {
 public:
  using Function = void (*)(void* sender, EventArgs* args);

  Delegate();
  // Takes one reference of handler (which may be NULL).
  explicit Delegate(EventHandler* handler);
  explicit Delegate(Function function);
  Delegate(const Delegate& other);
  Delegate& operator=(const Delegate& other);
  ~Delegate();

  // Calls the handler's Invoke when there is a handler, else the function when there is one,
  // else does nothing. The handler is kept alive for the call, even when the call replaces
  // this delegate.
  void Raise(void* sender, EventArgs* args) const;

  EventHandler* GetHandler() const { return handler_; }
  Function GetFunction() const { return function_; }

 private:
  EventHandler* handler_;
  Function function_;
};

}  // namespace ui

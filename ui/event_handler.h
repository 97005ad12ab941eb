// A reference-counted event callback. A new handler has no reference: it lives once the first
// Delegate takes it, and is deleted by the Release that drops the count to 0 or below.
// Invoke is the first virtual operation; the destructor follows it, so that deleting a derived
// handler (MemberEventHandler) through this base runs the derived destructor. Counts are
// interlocked; the handler itself is called on the thread that raises the event.
#pragma once

#include "foundation/base/platform.h"

namespace ui {

class EventArgs;

class EventHandler {
 public:
  EventHandler() : refs_(0) {}
  EventHandler(const EventHandler&) = delete;
  EventHandler& operator=(const EventHandler&) = delete;

  virtual void Invoke(void* sender, EventArgs* args) = 0;

  void AddRef();
  // Deletes the handler when the count drops to 0 or below.
  void Release();

 protected:
  // Only Release deletes a handler.
  virtual ~EventHandler();

 private:
  volatile LONG refs_;
};

}  // namespace ui

// The argument record of the toolkit's events. Every Click passes the one default instance,
// which is built when the component is loaded and destroyed when it is unloaded; it carries
// nothing and may be used on any thread.
#pragma once

namespace ui {

class EventArgs {
 public:
  EventArgs() = default;
  virtual ~EventArgs();
  EventArgs(const EventArgs&) = delete;
  EventArgs& operator=(const EventArgs&) = delete;
};

// The process's default instance.
EventArgs& DefaultEventArgs();

}  // namespace ui

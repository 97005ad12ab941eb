/*
 * Holds one static EventArgs and hands out references to it.
 */
#include "ui/event_args.h"

namespace ui {

namespace {

EventArgs default_event_args;

}  // namespace

EventArgs::~EventArgs() = default;

EventArgs& DefaultEventArgs() { return default_event_args; }

}  // namespace ui

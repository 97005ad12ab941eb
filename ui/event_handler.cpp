/*
 * Counts references; Release tests InterlockedDecrement's own result, because rereading refs_
 * could race.
 */
#include "ui/event_handler.h"

namespace ui {

EventHandler::~EventHandler() = default;

void EventHandler::AddRef() { InterlockedIncrement(&refs_); }

void EventHandler::Release() {
  if (InterlockedDecrement(&refs_) <= 0) delete this;
}

}  // namespace ui

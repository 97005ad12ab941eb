/*
 * Supplies the reference counting that concrete stores inherit; a new store starts with one
 * reference, its creator's.
 */
#include "foundation/base/value_store.h"

namespace base {

ValueStore::ValueStore() : refs_(1) {}
ValueStore::~ValueStore() = default;

void ValueStore::AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }

void ValueStore::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace base

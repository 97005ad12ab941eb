/*
 * Holds one counted reference to a service manager in an atomic pointer and gives each successful
 * caller a further reference of its own.
 */
#include "tests/support/xpcom_stub/xpcom_stub.h"

#include <atomic>

namespace {

std::atomic<host::nsIServiceManager*> g_manager{nullptr};

}  // namespace

extern "C" host::nsresult __cdecl NS_GetServiceManager(
    host::nsIServiceManager** result) {
  if (!result) return host::NS_ERROR_NULL_POINTER;
  host::nsIServiceManager* manager = g_manager.load();
  *result = nullptr;
  if (!manager) return host::NS_ERROR_NOT_INITIALIZED;
  manager->AddRef();
  *result = manager;
  return host::NS_OK;
}

extern "C" void __cdecl XpcomStubSetServiceManager(
    host::nsIServiceManager* manager) {
  // The new reference is taken before the old one is released, so setting the same manager again
  // cannot drop its count to zero in between.
  if (manager) manager->AddRef();
  host::nsIServiceManager* old = g_manager.exchange(manager);
  if (old) old->Release();
}

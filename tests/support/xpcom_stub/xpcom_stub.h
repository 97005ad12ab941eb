// The stand-in of the platform's "xpcom.dll" for the tests and the test host: it exports
// NS_GetServiceManager as the platform does, answering with the service manager that the host
// handed over (one reference added per call) or NS_ERROR_NOT_INITIALIZED when it gave none,
// and one entry of its own through which the host hands the service manager over.
//
// Threads: any; the manager pointer is exchanged atomically. Ownership: the stub keeps one
// reference to the manager it was given until another one (or NULL) replaces it.
#pragma once

#include "host/xpcom/ns_iservice_manager.h"

// The host's service manager from now on; NULL takes it back. The previous one is released.
extern "C" void __cdecl XpcomStubSetServiceManager(host::nsIServiceManager* manager);

// The platform library's one entry the component imports: NS_GetServiceManager from
// "xpcom.dll" (cdecl, no decoration), through an import library made from xpcom.def at build
// time. It hands out the service manager with one reference, which the caller releases.
#pragma once

#include "host/xpcom/ns_iservice_manager.h"

extern "C" host::nsresult __cdecl NS_GetServiceManager(host::nsIServiceManager** result);

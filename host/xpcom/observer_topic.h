// Sends one observer notification: the service manager from NS_GetServiceManager, the
// observer service from it by its contract id, NotifyObservers (NULL subject, topic, data),
// and both references released again whatever happened. Any failure on the way skips the
// notification and is the result.
//
// Threads: the caller's; the component sends only on the user-interface thread, where the
// script side's observers run synchronously inside the call.
#pragma once

#include "host/xpcom/xpcom_types.h"

namespace host {

// topic: 8-bit text; data: UTF-16 text or NULL.
[[nodiscard]] nsresult NotifyObserverTopic(const char* topic, const PRUnichar* data);

}  // namespace host

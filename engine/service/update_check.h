// The update check, run on the user-interface thread at the end of a check run: at most once
// every two days (the cache database's periodic task) it sends the version request, reads the
// autoUpdate answer and, when the offered version is newer than the component's own, asks the
// user whether to download it; on Yes the offered address opens in the browser (http and
// https addresses only). The request blocks the calling thread for at most the version
// request's time-outs (service_endpoint.h).
//
// Every failure ends the check quietly. Only an answer that was read reschedules the task,
// so after any earlier failure the next run's end tries again.
#pragma once

#include "storage/cache_database/cache_database.h"
#include "engine/service/update_info.h"

namespace engine {

// *info is the caller's empty record, filled from the answer. True when an answer was read
// (whether or not it offered a newer version); false for no record, a check not due, or any
// failure before the answer was read.
bool CheckForUpdate(storage::CacheDatabase* database, UpdateInfo** info);

}  // namespace engine

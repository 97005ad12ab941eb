/*
 * Holds the service's host name, fixed at build time, and its two request paths.
 */
#include "engine/service/service_endpoint.h"

#include "engine/service/service_config.h"

namespace engine {

const wchar_t kCheckPhishingPath[] = L"/checkphishing.cgi";
const wchar_t kWhoisPath[] = L"/whois.cgi";

const wchar_t* ServiceHost() { return BAITWARD_SERVICE_HOST; }

}  // namespace engine

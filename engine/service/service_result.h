// Result codes of the web-service client: the post, the request bodies and the answer parser.
// 0 is success; every failure is negative and comes back as a code, never as an exception.
#pragma once

#include <cstdint>

namespace engine {

enum ServiceResult : int32_t {
  kServiceOk = 0,
  kServiceNoConnection = -1,  // the connection or the request could not be opened
  kServiceNoSession = -2,     // the internet session could not be opened
  kServiceRefused = -3,       // the service answered "ERROR:101"
  kServiceBadValue = -4,      // a NULL value or argument; an answer that cannot be used
  kServiceNoMemory = -5,      // memory for a body, an answer or a verdict ran out
  kServiceNoLineFeed = -6,    // the answer has no line feed after its status
  kServiceSendFailed = -10,   // sending failed, or the answer did not arrive whole
};

}  // namespace engine

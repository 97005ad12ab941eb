// The parser of the web service's mail-check answer:
//   status ":" text digit "\n" payload
// status is the 1 to 19 bytes before the first ":" ("OK" or "ERROR"), the digit the byte
// just before the first line feed ("0" No Phishing, "1" Phishing, "2" Possibly Phishing) and
// the payload everything after that line feed. The answer is outside input: any bytes, NULs
// included, are read within its length only. Pure function, any thread.
#pragma once

#include "engine/service/service_result.h"
#include "foundation/base/ref_string.h"

namespace engine {

// The payload text given for an answer whose status cannot be read.
extern const char kBadFormatPayload[];  // "000:BAD FORMAT"

// Returns kServiceOk with the verdict, or:
//   kServiceBadValue  no status (no colon, or one at position 0 or 20 and later), nothing
//                     after the colon, or a status other than "OK" and "ERROR" (payload
//                     kBadFormatPayload); status "ERROR", or no verdict digit (payload as
//                     sent); a NULL payload or verdict pointer
//   kServiceNoLineFeed  no line feed after the colon (payload left as it was)
//   kServiceNoMemory  no memory for the verdict or the payload
// *verdict is set to NULL first; a verdict that was made (a new two-byte text, freed by the
// caller with delete[]) is handed back whatever the result.
[[nodiscard]] ServiceResult ParseServiceAnswer(const base::RefStringA& answer,
                                               base::RefStringA* payload, char** verdict);

}  // namespace engine

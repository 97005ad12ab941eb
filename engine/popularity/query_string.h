// The path and query of a search request: path, "?" when there are parameters, then
// name "=" value for each, joined by "&". Values are percent-encoded as UTF-8 (every byte
// outside A-Z a-z 0-9 "-._~:"), so a host that holds "&", "=", "#", blanks or the like
// cannot add parameters or end the request line; the names are the request's own.
#pragma once

#include <string>

#include "engine/popularity/query_parameter.h"

namespace engine {

class QueryString {
 public:
  virtual ~QueryString() = default;
  virtual void Build(std::wstring* url, const std::wstring& path,
                     const QueryParameterList& parameters) const;
};

// The percent-encoding of the query values.
std::wstring EncodeQueryValue(const std::wstring& value);

}  // namespace engine

// One name=value pair of a search request's query string. The value is either a text the
// request holds (read when the URL is built, so it gives the query text as it is then) or
// a text of the parameter's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class QueryParameter {
 public:
  // A value the request holds; value must outlive the parameter.
  QueryParameter(const wchar_t* name, const std::wstring* value);
  // A value of its own.
  QueryParameter(const wchar_t* name, const wchar_t* value);
  virtual ~QueryParameter();

  virtual std::wstring GetName() const;
  virtual std::wstring GetValue() const;

 private:
  std::wstring name_;
  const std::wstring* held_value_ = nullptr;
  std::wstring own_value_;
};

using QueryParameterList = std::vector<std::unique_ptr<QueryParameter>>;

}  // namespace engine

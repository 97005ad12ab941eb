/*
 * Turns a host into a link count in one pass: Run composes the query text, Execute builds the URL
 * from the parameters, has the page downloaded and hands its bytes to ParseResultCount. Failures
 * pass through as exceptions.
 */
#include "engine/popularity/link_popularity_query.h"

#include "engine/popularity/result_count.h"

namespace engine {

LinkPopularityQuery::LinkPopularityQuery() : download_(nullptr) {}

LinkPopularityQuery::~LinkPopularityQuery() = default;

void LinkPopularityQuery::BuildParameters(QueryParameterList* parameters) {
  // The parameter keeps the address of query_text_, not a copy, so the list must not outlive this
  // object.
  parameters->push_back(std::make_unique<QueryParameter>(L"q", &query_text_));
  parameters->push_back(std::make_unique<QueryParameter>(L"hl", L"en"));
}

const wchar_t* LinkPopularityQuery::GetPath() const { return L"/search"; }

const QueryString& LinkPopularityQuery::GetQueryString() const { return query_string_; }

int32_t LinkPopularityQuery::Run(const SearchEngine* engine, const wchar_t* host) {
  query_text_ = L"link:";
  if (host != nullptr) query_text_ += host;
  return Execute(engine);
}

int32_t LinkPopularityQuery::Execute(const SearchEngine* engine) {
  {
    QueryParameterList parameters;  // destroyed on every way out, an exception included
    BuildParameters(&parameters);
    std::wstring url = base_request_;
    std::wstring built;
    GetQueryString().Build(&built, GetPath(), parameters);
    url += built;
    // Has to come before Download, because the proxy is fixed when the session is opened.
    download_.SetProxy(engine->GetProxy());
    download_.Download(url.c_str(), engine->GetHost(), engine->GetPort());
  }
  return ParseResultCount(download_.GetData(), download_.GetLength());
}

}  // namespace engine

// One search request for the number of pages that link to a host: GET "/search?q=link:" +
// host + "&hl=en" from the search engine, and the count read from the result page. The
// objects live for one query on the worker thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/popularity/http_download.h"
#include "engine/popularity/query_parameter.h"
#include "engine/popularity/query_string.h"
#include "engine/popularity/search_engine.h"

namespace engine {

class LinkPopularityQuery {
 public:
  // Opens the download's internet session; throws InternetServices::CISException.
  LinkPopularityQuery();
  virtual ~LinkPopularityQuery();
  LinkPopularityQuery(const LinkPopularityQuery&) = delete;
  LinkPopularityQuery& operator=(const LinkPopularityQuery&) = delete;

  // Appends q (the query text, read when the URL is built) and hl = "en".
  virtual void BuildParameters(QueryParameterList* parameters);
  virtual const wchar_t* GetPath() const;
  virtual const QueryString& GetQueryString() const;

  // query text = "link:" + host, then Execute. Throws.
  [[nodiscard]] int32_t Run(const SearchEngine* engine, const wchar_t* host);
  // Downloads the result page through the engine's proxy and reads its count. Throws.
  [[nodiscard]] int32_t Execute(const SearchEngine* engine);

 private:
  InternetServices::HttpDownload download_;
  std::wstring base_request_;  // a request prefix; this system leaves it empty
  QueryString query_string_;
  std::wstring query_text_;
};

}  // namespace engine

/*
 * Runs each link query on a fresh LinkPopularityQuery, so no session or page carries over, and
 * supplies the built-in name and host.
 */
#include "engine/popularity/search_engine.h"

#include "engine/popularity/link_popularity_query.h"
#include "engine/popularity/search_config.h"

namespace engine {

int32_t SearchEngine::GetLinkCount(const wchar_t* host) const {
  LinkPopularityQuery query;
  return query.Run(this, host);
}

const wchar_t* WebSearchEngine::GetName() const { return L"Web search"; }

const wchar_t* WebSearchEngine::GetHost() const { return BAITWARD_SEARCH_HOST_W; }

}  // namespace engine

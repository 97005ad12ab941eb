/*
 * Answers with a link count or -1 and lets no exception out: it reads the proxy settings, sets up
 * a search engine descriptor and asks it for the widened host's count.
 */
#include "engine/popularity/popularity.h"

#include <memory>

#include "engine/popularity/search_engine.h"
#include "foundation/base/ansi_text.h"
#include "foundation/settings/settings.h"

namespace engine {

void GetPopularity(const char* host, const char* /*domain*/, int32_t* popularity,
                   int32_t* age) {
  if (age != nullptr) *age = -1;
  if (popularity == nullptr) return;
  *popularity = -1;
  try {
    const base::Settings& settings = base::GlobalSettings();
    // Declared outside the if because the engine keeps the raw pointer; it stays null, meaning
    // direct, when no proxy host is set.
    std::unique_ptr<ProxySettings> proxy;
    const base::RefStringW proxyHost = settings.GetProxyHost();
    if (proxyHost.GetLength() != 0) {
      proxy = std::make_unique<ProxySettings>(
          proxyHost.GetString(), settings.GetProxyPort(), settings.GetProxyUser().GetString(),
          settings.GetProxyPassword().GetString());
    }
    const WebSearchEngine engine(proxy.get());
    const base::RefStringW wideHost = base::WidenAnsiText(host, -1);
    *popularity = engine.GetLinkCount(wideHost.GetString());
  } catch (...) {
    *popularity = -1;  // every failure of the query, the download or the page
  }
}

}  // namespace engine

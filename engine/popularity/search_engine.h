// The search engine that the popularity query asks: its host (a build setting), port 80 and
// the proxy to go through. GetLinkCount runs one query for a host's "link:" count.
#pragma once

#include <cstdint>

#include "engine/popularity/proxy_settings.h"

namespace engine {

class SearchEngine {
 public:
  // proxy may be null (no proxy); it must outlive the descriptor.
  explicit SearchEngine(const ProxySettings* proxy) : proxy_(proxy) {}

  virtual const wchar_t* GetName() const = 0;
  virtual const wchar_t* GetHost() const = 0;
  virtual uint16_t GetPort() const = 0;

  const ProxySettings* GetProxy() const { return proxy_; }

  // The number of pages the engine reports as linking to host. Throws
  // InternetServices::CISException.
  [[nodiscard]] int32_t GetLinkCount(const wchar_t* host) const;

 protected:
  ~SearchEngine() = default;

 private:
  const ProxySettings* proxy_;
};

// The search engine of this deployment: BAITWARD_SEARCH_HOST on port 80.
class WebSearchEngine final : public SearchEngine {
 public:
  static constexpr uint16_t kPort = 80;

  explicit WebSearchEngine(const ProxySettings* proxy) : SearchEngine(proxy) {}

  const wchar_t* GetName() const override;
  const wchar_t* GetHost() const override;
  uint16_t GetPort() const override { return kPort; }
};

}  // namespace engine

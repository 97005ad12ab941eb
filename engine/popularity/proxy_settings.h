// The proxy through which the popularity query goes: how the internet session reaches the
// web (preconfigured, direct or a named proxy) and, for a named proxy, its host, port and
// optional credentials. A plain value; one default record exists from load to unload.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum ProxyAccessType : int32_t {
  kProxyPreconfigured = 0,  // INTERNET_OPEN_TYPE_PRECONFIG
  kProxyDirect = 1,         // INTERNET_OPEN_TYPE_DIRECT
  kProxyNamed = 3,          // INTERNET_OPEN_TYPE_PROXY
};

class ProxySettings {
 public:
  // Preconfigured, no host, port 0.
  ProxySettings() = default;
  // A named proxy.
  ProxySettings(const wchar_t* host, int32_t port, const wchar_t* user, const wchar_t* password);

  ProxyAccessType GetAccessType() const { return access_type_; }
  const wchar_t* GetHost() const { return host_.c_str(); }
  int32_t GetPort() const { return port_; }
  const wchar_t* GetUser() const { return user_.c_str(); }
  const wchar_t* GetPassword() const { return password_.c_str(); }

 private:
  ProxyAccessType access_type_ = kProxyPreconfigured;
  std::wstring host_;
  int32_t port_ = 0;
  std::wstring user_;
  std::wstring password_;
};

// The record made when the module loads; nothing reads it.
extern const ProxySettings kDefaultProxySettings;

}  // namespace engine

/*
 * Builds the named-proxy record from C strings, copying each one.
 */
#include "engine/popularity/proxy_settings.h"

namespace engine {

namespace {
// A std::wstring must not be constructed from a null pointer, so null becomes the empty text.
std::wstring TextOrEmpty(const wchar_t* text) { return text != nullptr ? text : L""; }
}  // namespace

const ProxySettings kDefaultProxySettings;

ProxySettings::ProxySettings(const wchar_t* host, int32_t port, const wchar_t* user,
                             const wchar_t* password)
    : access_type_(kProxyNamed),
      host_(TextOrEmpty(host)),
      port_(port),
      user_(TextOrEmpty(user)),
      password_(TextOrEmpty(password)) {}

}  // namespace engine

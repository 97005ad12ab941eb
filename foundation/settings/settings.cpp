/*
 * Keeps the settings in memory and moves them to and from the registry through a ValueSet and a
 * RegistryStore, both created on first use. Load reads the values and fills the fields; Save turns
 * the fields back into values and names the ones to write. The four proxy fields travel as one
 * text that is formatted, then enciphered. Two bit sets guard stored data: unread_ marks values
 * that Save must leave alone, changed_ those a setter has supplied, which a failed Load may not
 * block. Nested calls take lock_ again, so it must be reentrant.
 */
#include "foundation/settings/settings.h"

#include <atomic>
#include <vector>

#include "foundation/base/exception.h"
#include "foundation/base/win32_error.h"
#include "foundation/settings/proxy_value.h"

namespace base {
namespace {

const wchar_t kKeyPath[] = L"Software\\Kessmoor\\Baitward\\Thunderbird";
const wchar_t kLanguageName[] = L"Language";
const wchar_t kDisplayName[] = L"LinkPanelDisplayAlways";
const wchar_t kProxyName[] = L"Proxy";
const wchar_t kFolderIdName[] = L"OEPhishingFolderId";
const wchar_t* const kValueNames[] = {kLanguageName, kDisplayName, kProxyName, kFolderIdName};

const wchar_t kProxyPrefix[] = L"Baitward:";
constexpr int kProxyPrefixLength = 9;
constexpr int kMaxPortDigits = 5;

// Atomic because it is set and read without a lock.
std::atomic<LanguageChangeHook> g_languageChangeHook{nullptr};

int NextColon(const wchar_t* p, int length, int from) {
  for (int i = from; i < length; ++i)
    if (p[i] == L':') return i;
  return -1;
}

}  // namespace

void SetLanguageChangeHook(LanguageChangeHook hook) { g_languageChangeHook.store(hook); }

Settings::Settings()
    : language_(DefaultLanguage()),
      link_panel_display_always_(false),
      proxy_port_(0),
      oe_folder_id_present_(false),
      oe_phishing_folder_id_(0),
      unread_(0),
      changed_(0) {}

Settings::~Settings() = default;

// Also brings back what Clear dropped. Call it with lock_ held, as Load and Save do.
void Settings::CreateStore() {
  if (!values_) values_ = ValueSet::Create();
  if (!store_) store_ = RegistryStore::Create(RefStringW(kKeyPath, -1), HKEY_CURRENT_USER);
}

// After a proxy setter alone, changed_ is 4; if Load then fails on an existing key, unread_ goes
// from 0 to 7 & ~4 = 3, so Save writes the proxy and keeps the stored language and display values.
void Settings::Changed(uint8_t value) {
  changed_ |= value;
  unread_ &= static_cast<uint8_t>(~value);
}

void Settings::Load() {
  CountedLock lock(&lock_, true);
  CreateStore();
  bool keyMissing = false;
  try {
    values_->LoadFrom(store_.get(), kValueNames, 4);
  } catch (const win32::Error& e) {
    // A missing key has no values to protect, so nothing is marked, but the error still reaches
    // the caller.
    keyMissing = e.GetCode() == ERROR_FILE_NOT_FOUND;
    if (!keyMissing) unread_ |= static_cast<uint8_t>(kAllValues & ~changed_);
    throw;
  } catch (...) {
    unread_ |= static_cast<uint8_t>(kAllValues & ~changed_);
    throw;
  }
  unread_ = 0;
  changed_ = 0;

  const ValueRef language = values_->Get(kLanguageName);
  // An absent value leaves the field alone, while a stored 0 or 3 falls back to the user's default
  // language.
  if (language) {
    const uint64_t n = language.ToUInt64();
    language_ = (n == 1 || n == 2) ? static_cast<int>(n) : DefaultLanguage();
  }
  const ValueRef display = values_->Get(kDisplayName);
  if (display) link_panel_display_always_ = display.ToInt64() != 0;

  const ValueRef proxy = values_->Get(kProxyName);
  // When no proxy is stored, the test of proxy below leaves the bit clear, so that the next Save
  // can create the value.
  const RefStringW text = DecipherProxyValue(proxy.GetBinaryData(), proxy.GetBinarySize());
  // A stored proxy that does not read back (damaged, or enciphered under another build's
  // key word) is kept as it is rather than replaced by empty fields at the next save.
  if (!ParseProxyText(text) && proxy) unread_ |= kProxyValue;

  const ValueRef folderId = values_->Get(kFolderIdName);
  // Unlike the language and display values, an absent id resets its field.
  oe_folder_id_present_ = static_cast<bool>(folderId);
  oe_phishing_folder_id_ = folderId ? static_cast<uint32_t>(folderId.ToUInt64()) : 0;
}

void Settings::Save() {
  CountedLock lock(&lock_, true);
  CreateStore();
  // Names the values to write. A value whose unread_ bit is set is left out, which keeps its
  // stored form.
  std::vector<const wchar_t*> names;
  names.reserve(4);

  // The proxy first: a text too long to store fails before anything changes.
  std::vector<uint8_t> proxy;
  uint32_t proxySize = 0;
  const bool writeProxy = (unread_ & kProxyValue) == 0;
  if (writeProxy) {
    const RefStringW text = FormatProxyText();
    // The call without a buffer only measures: 4096 characters need 8192 bytes and pass, 4097 need
    // 8208 and throw.
    if (EncipherProxyText(text, nullptr, 0) > kMaxProxyValueSize) throw core::Exception();
    proxy.resize(kMaxProxyValueSize);
    proxySize = EncipherProxyText(text, proxy.data(), kMaxProxyValueSize);
  }

  if ((unread_ & kLanguageValue) == 0) {
    // Index 0 adds nothing; a value the set holds from an earlier load is written back.
    if (language_ == 1 || language_ == 2)
      values_->SetUInt64(kLanguageName, static_cast<uint64_t>(language_));
    names.push_back(kLanguageName);
  }
  if ((unread_ & kDisplayValue) == 0) {
    values_->SetUInt64(kDisplayName, link_panel_display_always_ ? 1 : 0);
    names.push_back(kDisplayName);
  }
  if (writeProxy) {
    values_->SetBinary(kProxyName, proxy.data(), proxySize);
    names.push_back(kProxyName);
  }
  // The cast to int32_t makes 2147483648 into -2147483648; Load keeps the low 32 bits of what it
  // reads.
  if (oe_folder_id_present_)
    values_->SetInt64(kFolderIdName, static_cast<int32_t>(oe_phishing_folder_id_));
  names.push_back(kFolderIdName);

  values_->SaveTo(store_.get(), names.data(), static_cast<int>(names.size()));
}

int Settings::GetLanguage() const {
  CountedLock lock(&lock_, true);
  return language_;
}

// The pointer leads into the constant table, so it stays valid after the lock is released. The
// constructor, Load and SetLanguage keep language_ within 0 to 2, so the index needs no check.
const LanguageEntry* Settings::GetLanguageEntry() const {
  CountedLock lock(&lock_, true);
  return &LanguageTable[language_];
}

const LanguageEntry* Settings::GetLanguageTableEntry(int index) const {
  CountedLock lock(&lock_, true);
  if (index < 0 || index >= kLanguageCount) return nullptr;
  return &LanguageTable[index];
}

bool Settings::GetLinkPanelDisplayAlways() const {
  CountedLock lock(&lock_, true);
  return link_panel_display_always_;
}

RefStringW Settings::GetProxyHost() const {
  CountedLock lock(&lock_, true);
  return proxy_host_;
}

uint16_t Settings::GetProxyPort() const {
  CountedLock lock(&lock_, true);
  return proxy_port_;
}

RefStringW Settings::GetProxyUser() const {
  CountedLock lock(&lock_, true);
  return proxy_user_;
}

RefStringW Settings::GetProxyPassword() const {
  CountedLock lock(&lock_, true);
  return proxy_password_;
}

bool Settings::GetOEPhishingFolderId(uint32_t* id) const {
  CountedLock lock(&lock_, true);
  if (id) *id = oe_folder_id_present_ ? oe_phishing_folder_id_ : 0;
  return oe_folder_id_present_;
}

void Settings::SetLanguage(int index) {
  if (index < 0 || index >= kLanguageCount) return;
  uint16_t langId;
  {
    CountedLock lock(&lock_, true);
    // Choosing the shown language again still confirms it, so that it is saved even when
    // the stored value could not be read.
    Changed(kLanguageValue);
    if (index == language_) return;
    language_ = index;
    // Copied under the lock, since another thread may change language_ before the hook runs.
    langId = LanguageTable[index].langId;
  }
  // Outside the lock: the plug-in core reloads texts and windows, which read the settings.
  if (LanguageChangeHook hook = g_languageChangeHook.load()) hook(langId);
}

void Settings::SetLinkPanelDisplayAlways(bool always) {
  CountedLock lock(&lock_, true);
  link_panel_display_always_ = always;
  Changed(kDisplayValue);
}

// One bit covers the four proxy fields, as they are stored as one text: setting any of them lets
// Save replace the whole stored proxy with the fields now in memory.
void Settings::SetProxyHost(const RefStringW& host) {
  CountedLock lock(&lock_, true);
  proxy_host_ = host;
  Changed(kProxyValue);
}

void Settings::SetProxyPort(uint16_t port) {
  CountedLock lock(&lock_, true);
  proxy_port_ = port;
  Changed(kProxyValue);
}

void Settings::SetProxyUser(const RefStringW& user) {
  CountedLock lock(&lock_, true);
  proxy_user_ = user;
  Changed(kProxyValue);
}

void Settings::SetProxyPassword(const RefStringW& password) {
  CountedLock lock(&lock_, true);
  proxy_password_ = password;
  Changed(kProxyValue);
}

// Makes no Changed call: the id has no bit in unread_, and the present flag alone makes Save set
// it.
void Settings::SetOEPhishingFolderId(uint32_t id) {
  CountedLock lock(&lock_, true);
  oe_phishing_folder_id_ = id;
  oe_folder_id_present_ = true;
}

// Touches only memory. Changed lets the next Save write the emptied proxy, and CreateStore then
// makes a new set and store.
void Settings::Clear() {
  CountedLock lock(&lock_, true);
  proxy_host_.Empty();
  proxy_user_.Empty();
  proxy_password_.Empty();
  Changed(kProxyValue);
  store_.Reset();
  values_.Reset();
}

// Host "proxy", port 8080, user "u" and password "a:b" give "Baitward:proxy:8080:u:a;b". Escaped
// fields hold no colon, so each colon in the text is a separator.
RefStringW Settings::FormatProxyText() const {
  CountedLock lock(&lock_, true);
  RefStringW text;
  text.Preallocate(1024);
  text.Append(kProxyPrefix, kProxyPrefixLength);
  text.AppendString(EscapeProxyField(proxy_host_));
  text.AppendChar(L':');
  // Filled from the right: port 80 leaves pos at 3 and two digits to append, and port 0 gives a
  // single 0.
  wchar_t digits[5];
  int pos = 5;
  unsigned port = proxy_port_;
  do {
    digits[--pos] = static_cast<wchar_t>(L'0' + port % 10);
    port /= 10;
  } while (port != 0);
  text.Append(digits + pos, 5 - pos);
  text.AppendChar(L':');
  text.AppendString(EscapeProxyField(proxy_user_));
  text.AppendChar(L':');
  text.AppendString(EscapeProxyField(proxy_password_));
  return text;
}

bool Settings::ParseProxyText(const RefStringW& text) {
  CountedLock lock(&lock_, true);
  const int length = text.GetLength();
  const wchar_t* p = text.GetString();
  if (length < kProxyPrefixLength) return false;
  for (int i = 0; i < kProxyPrefixLength; ++i)
    if (p[i] != kProxyPrefix[i]) return false;

  const int hostEnd = NextColon(p, length, kProxyPrefixLength);
  if (hostEnd < 0) return false;
  const int portStart = hostEnd + 1;
  const int portEnd = NextColon(p, length, portStart);
  if (portEnd < 0 || portEnd - portStart > kMaxPortDigits) return false;
  unsigned port = 0;  // an empty field converts to nothing, which is port 0
  for (int i = portStart; i < portEnd; ++i) {
    if (p[i] < L'0' || p[i] > L'9') return false;
    port = port * 10 + static_cast<unsigned>(p[i] - L'0');
  }
  const int userStart = portEnd + 1;
  const int userEnd = NextColon(p, length, userStart);
  if (userEnd < 0) return false;
  // The password is everything after the fourth colon, even if further colons follow.
  const int passwordStart = userEnd + 1;

  // The checks all lie above this point, so a rejected text returns before any field is assigned.
  const RefStringW host(p + kProxyPrefixLength, hostEnd - kProxyPrefixLength);
  const RefStringW user(p + userStart, userEnd - userStart);
  const RefStringW password(p + passwordStart, length - passwordStart);
  proxy_host_ = UnescapeProxyField(host);
  proxy_port_ = static_cast<uint16_t>(port);  // the low 16 bits of up to 99999
  proxy_user_ = UnescapeProxyField(user);
  proxy_password_ = UnescapeProxyField(password);
  return true;
}

}  // namespace base

// The component's settings: the user-interface language, whether the status report opens
// for every rated mail, and the proxy server (host, port, user, password). They live under
// HKEY_CURRENT_USER\Software\Kessmoor\Baitward\Thunderbird:
//   "Language"               REG_DWORD 1 English, 2 German (not written for index 0)
//   "LinkPanelDisplayAlways" REG_DWORD 0 or 1
//   "Proxy"                  REG_BINARY, the enciphered proxy text (proxy_value.h), at most
//                            8192 bytes
//   "OEPhishingFolderId"     REG_DWORD (REG_QWORD from 2147483648 on), written back only
//                            when it was present
//
// Every operation holds the settings lock for its whole run; string getters return copies
// made under it, so the worker thread may read the proxy while the settings window writes it.
//
// A stored value that could not be read is never written over: when Load fails part-way (a
// malformed value, a key that cannot be opened) the language, display and proxy values keep
// what is stored until a setter gives them a new value, and a proxy value that does not
// decipher to a valid proxy text is kept the same way. A key that does not exist yet (the
// first run) is no such failure: Save then writes every value.
#pragma once

#include <cstdint>

#include "foundation/base/counted_ptr.h"
#include "foundation/base/locks.h"
#include "foundation/base/ref_string.h"
#include "foundation/base/registry_store.h"
#include "foundation/base/value_set.h"
#include "foundation/settings/language_table.h"

namespace base {

// Called by Settings::SetLanguage after the language index changed, outside the settings
// lock, with the LANGID of the new row. It is how a language change reaches the plug-in
// core: the core installs a function that forwards to PluginCore::SetLanguage when it is
// initialised and installs null again when it goes. Null (the default) calls nothing.
using LanguageChangeHook = void (*)(uint16_t langId);
void SetLanguageChangeHook(LanguageChangeHook hook);

class Settings {
 public:
  static constexpr uint32_t kMaxProxyValueSize = 8192;

  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Throws base::win32::Error when the key is missing (ERROR_FILE_NOT_FOUND) or cannot be
  // read, base::core::Exception for a malformed integer; then no field has changed.
  void Load();
  // Throws base::core::Exception, before anything is written, when the enciphered proxy text
  // would exceed 8192 bytes (more than 4096 characters); base::win32::Error on a registry
  // failure.
  void Save();

  int GetLanguage() const;
  const LanguageEntry* GetLanguageEntry() const;
  // Null for an index outside the table.
  const LanguageEntry* GetLanguageTableEntry(int index) const;
  bool GetLinkPanelDisplayAlways() const;
  RefStringW GetProxyHost() const;
  uint16_t GetProxyPort() const;
  RefStringW GetProxyUser() const;
  RefStringW GetProxyPassword() const;
  // The present flag; *id is 0 when absent.
  bool GetOEPhishingFolderId(uint32_t* id) const;

  // An index outside the table is ignored. A new index calls the language-change hook.
  void SetLanguage(int index);
  void SetLinkPanelDisplayAlways(bool always);
  void SetProxyHost(const RefStringW& host);
  void SetProxyPort(uint16_t port);
  void SetProxyUser(const RefStringW& user);
  void SetProxyPassword(const RefStringW& password);
  void SetOEPhishingFolderId(uint32_t id);
  // Empties host, user and password and drops the store and the value set (the port stays).
  void Clear();

  // The plain proxy text of the four proxy fields.
  RefStringW FormatProxyText() const;
  // Sets the four proxy fields from a proxy text and returns true; a text that is not a
  // valid proxy text changes nothing and returns false.
  bool ParseProxyText(const RefStringW& text);

 private:
  // Values whose stored form must not be written over (see above).
  enum : uint8_t { kLanguageValue = 1, kDisplayValue = 2, kProxyValue = 4, kAllValues = 7 };

  void CreateStore();
  void Changed(uint8_t value);

  mutable CriticalSection lock_;
  CountedPtr<ValueSet> values_;
  CountedPtr<RegistryStore> store_;
  int language_;
  bool link_panel_display_always_;
  RefStringW proxy_host_;
  uint16_t proxy_port_;
  RefStringW proxy_user_;
  RefStringW proxy_password_;
  bool oe_folder_id_present_;
  uint32_t oe_phishing_folder_id_;
  uint8_t unread_;   // stored values that could not be read and are kept as stored
  uint8_t changed_;  // values given by a setter since the last successful load
};

// The component's one settings object, constructed when the module loads.
Settings& GlobalSettings();

}  // namespace base

// The scriptable interface of the component, as the extension's script side (and the test
// host that plays it) calls it: its class id, which is also its interface id, its contract id
// and the slots. Shared by the component and every program that drives it; it depends on
// nothing but the component model's root interface.
//
// Slots: QueryInterface, AddRef, Release, the ten methods below in this order, then the
// destructor (its two slots come last, so they move no method). Every method is __stdcall with
// the object first and returns NS_OK: failures are shown to the user, never returned. Texts
// are 8-bit and zero-terminated; any of them may be NULL.
//
// Threads: the mail client's user-interface thread only.
#pragma once

#include <cstdint>

#include "host/xpcom/ns_isupports.h"

namespace host {

// {e3642fac-13ff-4d18-8b28-d852adbebced}
constexpr nsCID kThunderbirdExtensionCid = {0xe3642fac, 0x13ff, 0x4d18,
                                            {0x8b, 0x28, 0xd8, 0x52, 0xad, 0xbe, 0xbc, 0xed}};
// "@", the authority (a reserved name until the product's own is set) and the component's path.
constexpr char kThunderbirdExtensionContractId[] =
    "@baitward.example/Thunderbird/ThunderbirdExtension;1";

class IThunderbirdExtension : public nsISupports {
 public:
  static constexpr nsIID kIID = kThunderbirdExtensionCid;

  // Checks the selected mail. mailKey: the script side's key (-1 for none); errorCode: an
  // ExtensionErrorCode, 0 when the strings hold one mail.
  virtual nsresult XPCOM_METHOD Button_checkForPhishing_OnClick(const char* headers,
                                                                const char* body,
                                                                const char* sender,
                                                                const char* subject,
                                                                int32_t mailKey,
                                                                uint32_t errorCode) = 0;
  // Ends the run after the mail under check.
  virtual nsresult XPCOM_METHOD StopChecking() = 0;
  // The status report of the selected mail from the cache.
  virtual nsresult XPCOM_METHOD ShowMailStatus(const char* headers, const char* body,
                                               const char* sender, const char* subject,
                                               uint32_t errorCode) = 0;
  // Asks, then tells the script side to empty the Phishing folder.
  virtual nsresult XPCOM_METHOD EmptyPhishingFolder() = 0;
  virtual nsresult XPCOM_METHOD ShowSettings() = 0;
  virtual nsresult XPCOM_METHOD ShowStatistics() = 0;
  virtual nsresult XPCOM_METHOD ShowHelp() = 0;
  // A new selection: the status button from the cache, the status report after 2000 ms when
  // due.
  virtual nsresult XPCOM_METHOD OnMailSelected(const char* headers, const char* body,
                                               const char* sender, const char* subject,
                                               uint32_t errorCode) = 0;
  // Sends string-table entry id to the script side ("baitward:resourceloaded").
  virtual nsresult XPCOM_METHOD LoadResourceString(uint32_t id) = 0;
  // The Phishing folder's count, as the script side answers "baitward:getPhishingCount".
  virtual nsresult XPCOM_METHOD SetPhishingCount(int32_t count) = 0;

 protected:
  // Last, so that its slots follow the methods. Objects are destroyed by Release only.
  virtual ~IThunderbirdExtension() = default;
};

}  // namespace host

// A fixture for the report manager's tests: the manager loaded as the core loads it (the
// stand-in "Quorvane.dll" beside the program, a real cache database with a fixed clock, the
// program's own string table as the resource module, the stand-in WHOIS library for the
// country names), a recording ReportCommands that calls back as the core does, fixture mails
// and cached domains. Every test ends with the windows closed and the library unloaded: no
// object may live on and no rule of the library may have been broken.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/locks.h"
#include "foundation/base/resource_module.h"
#include "host/plugin_core/report_commands.h"
#include "mail/mail_item/thunderbird_mail.h"
#include "storage/cache_database/cache_database.h"
#include "tests/support/report_library/report_library_stand_in.h"
#include "tests/support/whois_library/whois_stand_in_control.h"
#include "windows/reports/report_manager.h"

namespace windows {
namespace report_test {

// The core's side of the report commands: each call is recorded ("ShowWhois a.example"); the
// details and WHOIS requests run the manager's modal windows as the core does.
class RecordingCommands final : public host::ReportCommands {
 public:
  std::vector<std::string> calls;
  ReportManager* manager = nullptr;
  mail::MailItem* detailsMail = nullptr;

  bool RequestMassMove() override { return Add("RequestMassMove"); }
  bool OpenHelp() override { return Add("OpenHelp"); }
  bool ShowEmailDetails() override {
    Add("ShowEmailDetails");
    return manager != nullptr && detailsMail != nullptr && manager->ShowEmailDetails(detailsMail);
  }
  bool RequestDelete() override { return Add("RequestDelete"); }
  bool RequestRating(int32_t rate) override {
    return Add("RequestRating " + std::to_string(rate));
  }
  bool ShowWhois(const char* domain) override;

 private:
  bool Add(const std::string& call) {
    calls.push_back(call);
    return true;
  }
};

// A mail and its owner: released with the holder.
struct MailRef {
  mail::ThunderbirdMail* mail = nullptr;
  MailRef() = default;
  explicit MailRef(mail::ThunderbirdMail* m) : mail(m) {}
  MailRef(MailRef&& other) noexcept : mail(other.mail) { other.mail = nullptr; }
  MailRef& operator=(MailRef&& other) noexcept {
    std::swap(mail, other.mail);
    return *this;
  }
  ~MailRef() {
    if (mail != nullptr) mail->Release();
  }
  mail::ThunderbirdMail* operator->() const { return mail; }
  mail::ThunderbirdMail* get() const { return mail; }
};

class ReportManagerTest : public ::testing::Test {
 protected:
  static constexpr LANGID kEnglish = 1033;
  static constexpr LANGID kGerman = 1031;

  void SetUp() override;
  void TearDown() override;

  quorvane_stand_in::QuorvaneControl& control() { return library_->Control(); }
  // The manager's status report, or "" before Init made one.
  std::string StatusReport() { return control().Newest("StatusReport"); }
  std::string Content(const std::string& object) { return control().Content(object); }
  // The log lines of one object's operation ("StatusReport#2 AddLinkRow"), without sequence.
  std::vector<std::string> Calls(const std::string& object, const std::string& operation);
  // The texts and images in language from here on (the manager's and the string loader's).
  void UseLanguage(LANGID language);

  // An HTML mail with these anchors ({target, text}), rated.
  MailRef HtmlMail(const std::vector<std::pair<std::string, std::string>>& links,
                   mail::MailRating rating, const char* sender = "Ann <ann@a.example>",
                   const char* subject = "Your account");
  // A cached domain row as the worker stores it: the document the writer makes of a WHOIS
  // answer, the GeoIP country, the creation time, and the host's popularity.
  void StoreDomain(const std::string& domain, const std::string& owner,
                   const std::string& address, const std::string& raw, const std::string& geoIp,
                   int creationTime = 0, const std::string& host = std::string(),
                   int popularity = 0);

  // Saves the window as build/screenshots/<name>.png, and fails for each of its texts that a
  // person could not read whole.
  void Screenshot(const std::string& object, const std::string& name);

  std::unique_ptr<quorvane_stand_in::ReportLibraryStandIn> library_;
  std::unique_ptr<whois_stand_in::WhoisStandIn> whois_;
  base::ResourceModule resources_{GetModuleHandleW(nullptr), kEnglish};
  base::CriticalSection shown_mail_lock_;
  storage::CacheDatabase database_;
  RecordingCommands commands_;
  std::unique_ptr<ReportManager> manager_;
  bool expect_no_breaches_ = true;
};

}  // namespace report_test
}  // namespace windows

// The fixture of the check engine's tests: an engine initialised as the plug-in core does it,
// on a database file of the test's own, with a recording listener; the WHOIS stand-in that
// the engine loaded, scripted by the test; the web-service and search-engine stand-ins with
// empty scripts and logs; mails made from a Message-ID and link addresses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/check_engine/check_engine.h"
#include "foundation/base/counted_ptr.h"
#include "foundation/base/resource_module.h"
#include "mail/mail_item/thunderbird_mail.h"
#include "tests/engine/check_engine/job_queue_test_support.h"
#include "tests/support/loopback/loopback_client.h"
#include "tests/support/whois_library/whois_stand_in_control.h"

namespace check_engine_test {

extern const char kService[];  // "service"
extern const char kSearch[];   // "search"

// An HTML mail with one anchor per address; its Message-ID is "<id>".
base::CountedPtr<mail::ThunderbirdMail> MakeMail(const std::string& id,
                                                 const std::vector<std::string>& urls);
// The same with its own subject line (the service scripts match on it).
base::CountedPtr<mail::ThunderbirdMail> MakeMail(const std::string& id,
                                                 const std::vector<std::string>& urls,
                                                 const std::string& subject);
// "<id>"
std::string MessageId(const std::string& id);

class CheckEngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Constructs and initialises the engine; true when Init answered true.
  bool StartEngine();
  // Queues the mail (a reference of the test's own stays) and waits for its outcome: the log
  // entry "checked <id>" or "failed <id> <code>".
  std::string Check(mail::ThunderbirdMail* mail);
  // Waits for an entry that begins with prefix; "" after the time.
  std::string WaitForPrefix(const std::string& prefix, int seconds = 60);
  // The entries that begin with prefix.
  std::vector<std::string> EntriesWith(const std::string& prefix);

  void ScriptService(const std::string& json) { ASSERT_TRUE(loopback::SetScript(kService, json)); }
  void ScriptSearch(const std::string& json) { ASSERT_TRUE(loopback::SetScript(kSearch, json)); }
  void ScriptWhois(const std::string& text);

  // The Info row: 0 with status and completeness, or the database's answer.
  int InfoOf(const std::string& id, int* status, bool* complete);

  std::string db_name_;
  job_queue_test::Log log_;
  job_queue_test::RecordingListener listener_{&log_};
  base::ResourceModule strings_{nullptr, 1033};
  std::unique_ptr<engine::CheckEngine> engine_;
  std::unique_ptr<whois_stand_in::WhoisStandIn> whois_;
};

}  // namespace check_engine_test

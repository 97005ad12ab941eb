#include "tests/engine/check_engine/check_engine_fixture.h"

#include <chrono>
#include <thread>

#include "foundation/base/module_path.h"
#include "storage/cache_database/cache_clock.h"
#include "tests/support/cache_files/cache_files.h"

namespace check_engine_test {

const char kService[] = "service";
const char kSearch[] = "search";

std::string MessageId(const std::string& id) { return "<" + id + ">"; }

base::CountedPtr<mail::ThunderbirdMail> MakeMail(const std::string& id,
                                                 const std::vector<std::string>& urls,
                                                 const std::string& subject) {
  std::string headers = "From: sender@192.0.2.1\r\nSubject: " + subject +
                        "\r\nMessage-ID: " + MessageId(id) +
                        "\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=us-ascii";
  std::string body = "<html><body><p>Hello</p>";
  for (const std::string& url : urls) body += "<a href=\"" + url + "\">here</a>\r\n";
  body += "</body></html>\r\n";
  auto item = base::CountedPtr<mail::ThunderbirdMail>::Adopt(new mail::ThunderbirdMail());
  EXPECT_TRUE(item->Fill(headers.c_str(), body.c_str(), "sender@192.0.2.1", subject.c_str(), -1));
  return item;
}

base::CountedPtr<mail::ThunderbirdMail> MakeMail(const std::string& id,
                                                 const std::vector<std::string>& urls) {
  return MakeMail(id, urls, "A test mail");
}

void CheckEngineTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  db_name_ = std::string("check_engine_") + info->test_suite_name() + "_" + info->name() + ".db";
  // Names of parameterised tests contain slashes, which would be taken for folders in the file
  // name.
  for (char& c : db_name_) {
    if (c == '/') c = '_';
  }
  // A run that broke off may have left its file, and rows in it could answer in place of a real
  // check.
  storage::testing::DeleteCacheFile(db_name_);
  for (const char* standIn : {kService, kSearch}) {
    loopback::ClearScript(standIn);
    loopback::ClearLog(standIn);
  }
}

void CheckEngineTest::TearDown() {
  // The engine has to close the database before the file can be deleted below.
  engine_.reset();
  storage::SetCacheClockSource(nullptr);
  whois_.reset();
  storage::testing::DeleteCacheFile(db_name_);
  for (const char* standIn : {kService, kSearch}) loopback::ClearScript(standIn);
}

bool CheckEngineTest::StartEngine() {
  engine_ = std::make_unique<engine::CheckEngine>();
  const bool ready = engine_->Init(db_name_.c_str(), &strings_, &listener_);
  if (engine_->HasWhoisLibrary()) {
    whois_ = std::make_unique<whois_stand_in::WhoisStandIn>(
        whois_stand_in::WhoisStandIn::FindLoaded());
    // Each case runs in a process of its own: the counters start from 0 and show what Init did.
    whois_->SetScript("");
  }
  return ready;
}

void CheckEngineTest::ScriptWhois(const std::string& text) {
  // A failed ASSERT ends this helper, not the test that called it.
  ASSERT_TRUE(whois_ && whois_->IsLoaded());
  ASSERT_EQ(0, whois_->SetScript(text));
}

std::vector<std::string> CheckEngineTest::EntriesWith(const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& entry : log_.Entries()) {
    if (entry.compare(0, prefix.size(), prefix) == 0) found.push_back(entry);
  }
  return found;
}

std::string CheckEngineTest::WaitForPrefix(const std::string& prefix, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const std::vector<std::string> found = EntriesWith(prefix);
    // The last match in the log, not the first. The deadline is tested after the search, so the
    // log is read at least once.
    if (!found.empty()) return found.back();
    if (std::chrono::steady_clock::now() > deadline) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string CheckEngineTest::Check(mail::ThunderbirdMail* mail) {
  mail->AddRef();  // the reference the queue takes over
  const engine::QueueResult queued = engine_->QueueMailCheck(mail);
  if (queued != engine::kQueued) {
    // A mail that was not queued leaves the added reference with the caller, so it is given back.
    mail->Release();
    return "not queued " + std::to_string(queued);
  }
  const std::string id = mail->GetMessageId();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (;;) {
    for (const std::string& entry : log_.Entries()) {
      // "failed " and the closing space make 8 characters: for the id "<a>" the first 11 of
      // "failed <a> 1" are compared, and the code that follows may be anything.
      if (entry == "checked " + id || entry.compare(0, 8 + id.size(), "failed " + id + " ") == 0) {
        return entry;
      }
    }
    if (std::chrono::steady_clock::now() > deadline) return "no outcome";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Both outputs are preset, so after a call that finds no row the caller sees -1 and false, not
// values of its own.
int CheckEngineTest::InfoOf(const std::string& id, int* status, bool* complete) {
  base::RefStringW info;
  *status = -1;
  *complete = false;
  return engine_->GetInfo(MessageId(id).c_str(), &info, complete, status);
}

}  // namespace check_engine_test

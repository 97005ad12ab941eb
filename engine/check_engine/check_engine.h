// The check engine: the plug-in core's gateway to everything that checks mails. It *is* the
// cache database (its first base, so the engine's address serves as the database's), owns
// the worker thread that checks queued mails, loads the WHOIS library "Tessilyn.dll" and the
// GeoIP country database "GeoIP.dat", sets up the process-wide second-level-domain set of the
// link analysis, and answers the user-interface thread's questions: is a mail's verdict
// cached, is it queued, what are the rating totals.
//
// Threads: every operation runs on the user-interface thread, except CountRating (also on the
// worker, through the core's listener) and the database base, which both threads share (each
// database operation holds the database's lock). QueueMailCheck takes the database lock and,
// after releasing it, the queue lock, never both.
//
// Process-wide state (one engine at a time): the second-level-domain set (filled at
// construction, cleared at destruction), the string module (set by Init when still null), the
// WHOIS library's CreateWhoisSession entry and the GeoIP handle (set by Init, cleared at
// destruction). They are written only while the worker has no job.
//
// Ownership: QueueMailCheck's 0 takes over the caller's reference to the mail (the worker
// releases it after the listener was told); every other answer leaves it with the caller.
#pragma once

#include <cstdint>

#include "engine/check_engine/check_listener.h"
#include "engine/check_engine/mail_check_worker.h"
#include "engine/check_engine/whois_library.h"
#include "engine/domain_info/advanced_info_writer.h"
#include "engine/service/service_answer.h"
#include "engine/service/service_post.h"
#include "engine/service/update_check.h"
#include "foundation/base/platform.h"
#include "foundation/base/ref_string.h"
#include "storage/cache_database/cache_database.h"

struct GeoIPTag;

namespace base {
class ResourceModule;
}

namespace mail {
class MailItem;
}

namespace engine {

// CheckEngine::QueueMailCheck's answers.
enum QueueResult : int32_t {
  kQueued = 0,         // the worker owns the mail now
  kAlreadyRated = 6,   // a complete cached row: its rating is on the mail, nothing queued
  kQueueRefused = -4,  // no mail, or one with the same Message-ID is queued or under check
  kCannotQueue = -11,  // the cache cannot be read, or no worker thread runs
};

// LookupCachedVerdict's and the rating-count operations' answers.
enum CacheAnswer : int32_t {
  kCacheAnswerFound = 0,
  kCacheAnswerNoRow = 2,
  kCacheAnswerFailed = -4,
};

class CheckEngine : public storage::CacheDatabase {
 public:
  // The file names of the companion files beside the component.
  static constexpr char kGeoIpFileName[] = "GeoIP.dat";

  CheckEngine();
  ~CheckEngine();
  CheckEngine(const CheckEngine&) = delete;
  CheckEngine& operator=(const CheckEngine&) = delete;

  // Loads the WHOIS library, sets the string module (when none is set), starts the worker,
  // opens GeoIP and the database, gives the WHOIS session the proxy and makes the missing
  // tables. True when the database opened and its tables exist; a missing WHOIS library or
  // GeoIP file leaves checks without their data. Never throws.
  bool Init(const char* databaseFileName, base::ResourceModule* strings, CheckListener* listener);
  // Discards the queued mails, signals the stop and waits for the worker (see JobQueueThread::
  // Stop). After it returns no listener operation runs. A second call does nothing.
  void StopWorker();
  void GetDatabase(storage::CacheDatabase** database) { *database = this; }

  [[nodiscard]] QueueResult QueueMailCheck(mail::MailItem* mail);
  void ClearQueue();
  // *rating 6 first; a cached rating below 5 (set on the mail too), or 5 while queued.
  bool GetMailRating(mail::MailItem* mail, int32_t* rating);
  bool GetCachedRating(const char* messageId, int32_t* rating);
  [[nodiscard]] CacheAnswer LookupCachedVerdict(const char* messageId, bool* complete);
  [[nodiscard]] CacheAnswer LookupCachedVerdict(mail::MailItem* mail, bool* complete);
  [[nodiscard]] CacheAnswer GetRatingCounts(uint32_t* phishing, uint32_t* possibly,
                                            uint32_t* noPhishing, uint32_t* manual);
  // Adds rating to the counts (any value but 0 to 4 adds nothing) and stores them.
  [[nodiscard]] CacheAnswer CountRating(int32_t rating, uint32_t* phishing, uint32_t* possibly,
                                        uint32_t* noPhishing, uint32_t* manual);
  bool SetMailStatus(const char* messageId, int32_t status);
  // After a manual rating: counts each of the mail's domains, as phishing unless rated 0.
  bool CountMailDomains(mail::MailItem* mail);
  bool SetShowCount(const char* messageId, int32_t count);
  int32_t GetShowCount(const char* messageId);

  // Whether the worker thread runs.
  bool IsWorkerRunning() const { return worker_.IsRunning(); }
  // Whether the last stop ended the worker by force.
  bool WasWorkerEndedByForce() const { return worker_.WasEndedByForce(); }
  // Whether "Tessilyn.dll" was loaded (its entry may still be missing).
  bool HasWhoisLibrary() const { return whois_library_ != nullptr; }

  // The WHOIS library's factory (the report manager makes its country names with it), and
  // the GeoIP handle (the worker's country lookups); null when missing.
  static CreateWhoisSessionFunction GetCreateWhoisSession();
  static GeoIPTag* GetGeoIp();

  // The web service client, the domain-information document and the update check.
  static ServiceResult PostForm(const char* body, uint32_t length, const wchar_t* server,
                                const wchar_t* path, base::RefStringA* answer);
  static ServiceResult RequestVerdict(const char* body, uint32_t length,
                                      base::RefStringA* answer);
  static ServiceResult PostToService(const char* body, uint32_t length,
                                     base::RefStringA* answer);
  static char* FormEncode(const char* value, int32_t* length, const char* prefix);
  static ServiceResult BuildMailCheckRequest(const mail::MailItem* mail, base::RefStringA* body);
  static ServiceResult ParseServiceAnswer(const base::RefStringA& answer,
                                          base::RefStringA* payload, char** verdict);
  static AdvancedInfoResult BuildAdvancedInfoXml(const WhoisResult* result, char** document,
                                                 const char* domain);
  static bool FormatLocalTime(char** text);
  bool CheckForUpdate(UpdateInfo** info);

 private:
  void LoadWhoisLibrary();
  void OpenGeoIp();

  MailCheckWorker worker_;
  HMODULE whois_library_ = nullptr;
  bool winsock_started_ = false;
};

}  // namespace engine

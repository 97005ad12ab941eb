// The check engine's worker thread: a JobQueueThread whose jobs are mails. For each mail it
// asks the web service for a verdict (unless the mail arrives rated from the cache), stores
// it, then checks every registrable domain of the mail's links (the host's popularity, the
// cached domain data, on a miss a WHOIS query stored as a domain-information document with
// the host's country), keeps the traffic and cache statistics, reports progress after every
// stage and marks the mail's cache row complete at the end. Problems become MailCheckFlags
// on the mail.
//
// Threads: CreateSession, ReleaseSession and ApplyProxySettings run on the user-interface
// thread while the worker has no job (before the first mail, after the stop); everything else
// on the worker. The service request, the popularity query, the WHOIS query and the GeoIP
// lookup run inside the queue's stop guard (outside calls that cannot be cancelled, where the
// worker holds no lock of ours); database calls and the worker's own settings reads run
// outside it. The stop is tested before the service stage, before and after each domain and
// before each outside call (so the worker never enters a guard after the stop was asked for):
// a check cut short is reported failed (kMailCheckStopped) and its row is not marked complete.
//
// Ownership: the worker owns its WHOIS session (released by ReleaseSession, after the stop).
// The database and the engine belong to the engine that owns the worker.
#pragma once

#include <cstdint>

#include "engine/check_engine/job_queue_thread.h"
#include "engine/check_engine/mail_check_flags.h"
#include "engine/check_engine/whois_library.h"

namespace storage {
class CacheDatabase;
}

namespace engine {

class CheckEngine;

class MailCheckWorker : public JobQueueThread {
 public:
  // No listener, no database, no session.
  explicit MailCheckWorker(CheckEngine* engine);
  ~MailCheckWorker() override;

  // The session from the engine's CreateWhoisSession entry; none without the entry. A
  // session made before is released first.
  void CreateSession();
  // Releases the session, when there is one, and forgets it.
  void ReleaseSession();
  // Forgets the session without releasing it: after a forced end its state is unknown.
  void AbandonSession() { session_ = nullptr; }
  bool HasSession() const { return session_ != nullptr; }
  // Once, after the database opened: takes the engine's database and gives the session the
  // settings' proxy host and port.
  void ApplyProxySettings();

  // Worker thread: the flags of one domain's check. domain and host are 8-bit text.
  uint32_t CheckDomain(const char* domain, const char* host, bool phishing);
  // Worker thread: the host's popularity from the search engine (-1 on failure); *age is
  // always -1.
  void GetPopularity(const char* host, const char* domain, int32_t* popularity, int32_t* age);

 protected:
  // Worker thread: a MailCheckResult.
  int32_t ProcessJob(mail::MailItem* mail) override;
  // The Message-IDs are equal byte for byte; a mail without one equals no other.
  bool IsSameJob(mail::MailItem* a, mail::MailItem* b) override;

 private:
  // The service stage; kMailChecked when a verdict was stored.
  MailCheckResult CheckWithService(mail::MailItem* mail, bool* phishing);

  storage::CacheDatabase* database_ = nullptr;
  CheckEngine* engine_;
  WhoisSession* session_ = nullptr;
};

}  // namespace engine

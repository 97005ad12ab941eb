// GeoIP.h brings Winsock, which must come before windows.h.
#include "GeoIP.h"
#include "engine/check_engine/mail_check_worker.h"

#include <cstring>
#include <memory>

#include "engine/check_engine/check_engine.h"
#include "engine/popularity/popularity.h"
#include "foundation/base/ansi_text.h"
#include "foundation/settings/settings.h"
#include "mail/mail_item/mail_item.h"

namespace engine {
namespace {

// The service's verdict digits.
constexpr char kVerdictNoPhishing[] = "0";
constexpr char kVerdictManual[] = "3";

// Kinds of CacheDatabase::CountCacheUse.
constexpr int kCacheUseLocal = 0;
constexpr int kCacheUseWhoisServer = 2;

// A released WHOIS answer: Release is the library's own.
struct WhoisResultRelease {
  void operator()(WhoisResult* result) const { result->Release(); }
};
using WhoisResultPtr = std::unique_ptr<WhoisResult, WhoisResultRelease>;

}  // namespace

uint32_t ResultCodeToStatusBit(int32_t code) {
  switch (code) {
    case -1: return kCheckFlagDomainCodeMinus1;
    case -2: return kCheckFlagDomainCodeMinus2;
    case -3: return kCheckFlagRefused;
    default: return kCheckFlagUnusable;
  }
}

MailCheckWorker::MailCheckWorker(CheckEngine* engine) : JobQueueThread(nullptr), engine_(engine) {}

// The thread is stopped here, while the derived part still exists.
MailCheckWorker::~MailCheckWorker() { Stop(); }

void MailCheckWorker::CreateSession() {
  ReleaseSession();
  const CreateWhoisSessionFunction create = CheckEngine::GetCreateWhoisSession();
  if (!create) return;
  try {
    session_ = create();
  } catch (...) {
    session_ = nullptr;
  }
}

void MailCheckWorker::ReleaseSession() {
  WhoisSession* session = session_;
  session_ = nullptr;
  if (!session) return;
  try {
    session->Release();
  } catch (...) {
  }
}

void MailCheckWorker::ApplyProxySettings() {
  storage::CacheDatabase* database = nullptr;
  engine_->GetDatabase(&database);
  database_ = database;
  if (!session_) return;
  try {
    session_->ResetConnection();
    const base::Settings& settings = base::GlobalSettings();
    const base::RefStringW host = settings.GetProxyHost();
    if (host.GetLength() != 0) {
      const base::RefStringA narrow = base::NarrowAnsiText(host.GetString(), host.GetLength());
      session_->SetProxy(narrow.GetString(), settings.GetProxyPort());
    }
  } catch (...) {
    // The session keeps going without the proxy.
  }
}

bool MailCheckWorker::IsSameJob(mail::MailItem* a, mail::MailItem* b) {
  const char* idA = a ? a->GetMessageId() : nullptr;
  const char* idB = b ? b->GetMessageId() : nullptr;
  return idA && idB && std::strcmp(idA, idB) == 0;
}

void MailCheckWorker::GetPopularity(const char* host, const char* domain, int32_t* popularity,
                                    int32_t* age) {
  StopGuard guard(GetStopGuardState());
  engine::GetPopularity(host, domain, popularity, age);
}

MailCheckResult MailCheckWorker::CheckWithService(mail::MailItem* mail, bool* phishing) {
  base::RefStringA body;
  if (CheckEngine::BuildMailCheckRequest(mail, &body) != kServiceOk) return kMailCheckFailed;
  base::RefStringA answer;
  ServiceResult posted;
  {
    StopGuard guard(GetStopGuardState());
    posted = CheckEngine::RequestVerdict(body.GetString(),
                                         static_cast<uint32_t>(body.GetLength()), &answer);
  }
  if (posted != kServiceOk) {
    if (posted == kServiceRefused) mail->AddCheckFlags(kCheckFlagRefused);
    return kMailCheckFailed;
  }
  base::RefStringA payload;
  char* rawVerdict = nullptr;
  const ServiceResult parsed = CheckEngine::ParseServiceAnswer(answer, &payload, &rawVerdict);
  // The verdict is freed whatever the parser answered.
  const std::unique_ptr<char[]> verdict(rawVerdict);
  if (parsed != kServiceOk || !verdict) {
    (void)database_->AddTrafficBytes(body.GetLength());
    mail->AddCheckFlags(kCheckFlagUnusable);
    return kMailCheckFailed;
  }
  const char* status = verdict.get();
  // A link-carrying mail that the service finds harmless needs a manual rating.
  if (std::strcmp(status, kVerdictNoPhishing) == 0 && mail->GetLinks()->GetLinkCount() > 0) {
    status = kVerdictManual;
  }
  (void)database_->AddInfo(mail->GetMessageId(), payload, status);
  const int rating = status[0] - '0';
  mail->SetRating(rating);
  *phishing = rating == 1;
  (void)database_->AddTraffic(body.GetLength(), mail->IsHtml(), *phishing);
  return kMailChecked;
}

int32_t MailCheckWorker::ProcessJob(mail::MailItem* mail) {
  if (!mail || !database_) return kMailCheckFailed;
  int32_t step = 0;
  bool phishing = false;
  if (!mail->HasRating()) {
    if (IsStopRequested()) return kMailCheckStopped;
    const MailCheckResult service = CheckWithService(mail, &phishing);
    if (service != kMailChecked) return service;
    step = 1;
    NotifyProgress(mail, step);
  }

  uint32_t flags = 0;
  const wchar_t* domain = nullptr;
  const wchar_t* host = nullptr;
  mail::LinkCollection* links = mail->GetLinks();
  for (bool more = links->FirstDomainAndHost(&domain, &host); more;
       more = links->NextDomainAndHost(&domain, &host)) {
    if (IsStopRequested()) return kMailCheckStopped;
    if (domain && *domain) {
      const base::RefStringA narrowDomain = base::NarrowAnsiText(domain, -1);
      const base::RefStringA narrowHost = base::NarrowAnsiText(host, -1);
      flags = CheckDomain(narrowDomain.GetString(), narrowHost.GetString(), phishing);
      // A stop during the domain may have cut it short.
      if (IsStopRequested()) return kMailCheckStopped;
    }
    mail->AddCheckFlags(flags);
    NotifyProgress(mail, ++step);
  }
  (void)database_->SetInfoComplete(mail->GetMessageId());
  return kMailChecked;
}

uint32_t MailCheckWorker::CheckDomain(const char* domain, const char* host, bool phishing) {
  int32_t popularity = -1;
  int32_t age = -1;
  uint32_t flags = 0;

  // No outside call starts once the stop was asked for: the worker then never enters a stop
  // guard late, so it is ended by force only when an outside call has blocked it since before
  // the stop. The domain is left as far as it got; the caller reports the check cut short.
  bool refresh = false;
  const int hostRow = database_->LookupHost(host, &refresh);
  if (IsStopRequested()) return flags;
  if (hostRow == storage::kCacheNoRow || (hostRow == storage::kCacheDone && refresh)) {
    GetPopularity(host, domain, &popularity, &age);
    if (popularity >= 0) {
      if (hostRow == storage::kCacheNoRow) {
        (void)database_->AddHost(host, popularity);
      } else {
        (void)database_->UpdateHost(host, popularity);
      }
    }
  }

  bool stale = false;
  const int domainRow = database_->LookupDomain(domain, &stale, phishing);
  if (domainRow == storage::kCacheDone && !stale) {
    (void)database_->CountCacheUse(kCacheUseLocal);
    return flags;
  }

  // No row, a stale row, a row without WHOIS data (which AddDomain completes in place), or an
  // error: ask the WHOIS server.
  if (!session_) return flags | kCheckFlagUnusable;
  if (IsStopRequested()) return flags;
  WhoisResultPtr result;
  try {
    StopGuard guard(GetStopGuardState());
    result.reset(session_->Query(domain));
  } catch (...) {
    return flags | kCheckFlagUnusable;
  }
  if (!result) return flags | kCheckFlagUnusable;
  char* rawDocument = nullptr;
  const AdvancedInfoResult code = CheckEngine::BuildAdvancedInfoXml(result.get(), &rawDocument, domain);
  const std::unique_ptr<char[]> document(rawDocument);
  result.reset();
  if (code != kAdvancedInfoBuilt || !document) return flags | ResultCodeToStatusBit(code);

  int stored;
  if (domainRow == storage::kCacheDone && stale) {
    stored = database_->UpdateDomain(domain, document.get(), true, phishing);
  } else {
    const char* country = nullptr;
    if (IsStopRequested()) return flags;  // a row without its country would stay so
    if (GeoIP* geoip = CheckEngine::GetGeoIp()) {
      StopGuard guard(GetStopGuardState());
      country = GeoIP_country_code_by_name(geoip, host);
    }
    stored = database_->AddDomain(domain, document.get(), country, popularity, age, true, phishing);
  }
  if (stored != storage::kCacheDone) flags |= kCheckFlagNotStored;
  (void)database_->CountCacheUse(kCacheUseWhoisServer);
  return flags;
}

}  // namespace engine

// GeoIP.h and Winsock must come before windows.h.
#include <winsock2.h>

#include "GeoIP.h"
#include "engine/check_engine/check_engine.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/service/form_encode.h"
#include "engine/service/request_bodies.h"
#include "foundation/base/ansi_text.h"
#include "foundation/base/module_path.h"
#include "foundation/base/resource_module.h"
#include "mail/links/domain_table.h"
#include "mail/mail_item/mail_item.h"

namespace engine {
namespace {

// The process-wide pieces of the one engine (see the header).
CreateWhoisSessionFunction g_create_whois_session = nullptr;
GeoIP* g_geoip = nullptr;

// The GeoIP data file's path may be at most this long (the library copies it).
constexpr size_t kMaxGeoIpPath = 1023;

}  // namespace

// The worker gets the engine's address while the engine is still being built; the database base is
// complete by then. Clearing the string module lets Init install its own, because Init keeps one
// that is already set.
CheckEngine::CheckEngine() : worker_(this) {
  base::SetStringModule(nullptr);
  mail::FillSecondLevelDomainSet();  // nothing when it is filled already
}

CheckEngine::~CheckEngine() {
  mail::ClearSecondLevelDomainSet();
  // The thread must have ended before the steps below: they take away the WHOIS session, the GeoIP
  // handle and the library it works with.
  StopWorker();
  // A worker ended by force may have been inside the WHOIS library: its session and the
  // library are in an unknown state and are left as they are.
  const bool forced = worker_.WasEndedByForce();
  if (forced) {
    worker_.AbandonSession();
  } else {
    // The session goes before FreeLibrary further down, since its code lies in that library.
    worker_.ReleaseSession();
  }
  GeoIP_cleanup();  // the library's table of data-file names, when it made one
  if (g_geoip) GeoIP_delete(g_geoip);
  // With both globals null, the static getters answer "missing" after the engine is gone instead
  // of handing out dead pointers.
  g_geoip = nullptr;
  g_create_whois_session = nullptr;
  // After a forced end the library stays loaded, to match the session left behind above.
  if (whois_library_ && !forced) FreeLibrary(whois_library_);
  whois_library_ = nullptr;
  if (winsock_started_) WSACleanup();
  // The worker's destruction, then the database base's, which closes the connection.
}

CreateWhoisSessionFunction CheckEngine::GetCreateWhoisSession() { return g_create_whois_session; }

GeoIPTag* CheckEngine::GetGeoIp() { return g_geoip; }

// Only the database decides the result. Failures of the WHOIS library, the worker's start, Winsock
// or GeoIP are passed over, and a false return leaves a started worker running until StopWorker or
// the destructor.
bool CheckEngine::Init(const char* databaseFileName, base::ResourceModule* strings,
                       CheckListener* listener) {
  try {
    LoadWhoisLibrary();
  } catch (...) {
  }
  if (!base::GetStringModule()) base::SetStringModule(strings);

  // Comes after LoadWhoisLibrary, which sets the factory for sessions. The listener is then set
  // before Start, so the thread does not begin without it.
  worker_.CreateSession();
  worker_.SetListener(listener);
  // Not examined here: QueueMailCheck refuses mails while no worker thread runs.
  (void)worker_.Start();

  // GeoIP's host-name lookups need Winsock.
  WSADATA wsa;
  // The flag keeps a second Init from starting Winsock again, which the destructor's one
  // WSACleanup would not balance.
  if (!winsock_started_) winsock_started_ = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
  try {
    OpenGeoIp();
  } catch (...) {
  }

  // When the database does not open, the proxy settings are not applied and no tables are made.
  if (Open(databaseFileName) != storage::kCacheDone) return false;
  worker_.ApplyProxySettings();
  return CreateTables() == storage::kCacheDone;
}

void CheckEngine::LoadWhoisLibrary() {
  char* raw = nullptr;
  if (!base::ModuleFilePath(&raw, kWhoisLibraryFileName)) return;
  // Takes over the buffer from ModuleFilePath, so each return below frees it.
  const std::unique_ptr<char[]> path(raw);
  // With a full path, this flag makes Windows look for the library's own dependencies in the
  // library's folder rather than in the program's.
  whois_library_ = LoadLibraryExA(path.get(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!whois_library_) return;
  g_create_whois_session = base::platform::ResolveProc<CreateWhoisSessionFunction>(
      whois_library_, kCreateWhoisSessionExport);
}

// Builds the path with forward slashes: "C:\Mail\" becomes "C:/Mail" and then "C:/Mail/GeoIP.dat".
// Whenever a step fails, g_geoip stays null and checks go on without countries.
void CheckEngine::OpenGeoIp() {
  char* raw = nullptr;
  // The directory with its final "\"; a path that cannot be formed (too long) opens nothing.
  if (!base::ModuleFilePath(&raw, nullptr)) return;
  const std::unique_ptr<char[]> directory(raw);
  size_t length = std::strlen(directory.get());
  // The final backslash is dropped because the format below adds its own separator.
  if (length > 0 && directory[length - 1] == '\\') directory[--length] = '\0';
  for (size_t i = 0; i < length; ++i) {
    if (directory[i] == '\\') directory[i] = '/';
  }
  char path[kMaxGeoIpPath + 1];
  const int written = std::snprintf(path, sizeof path, "%s/%s", directory.get(), kGeoIpFileName);
  // snprintf returns the length the whole path needs, so 1024 or more means that it did not fit
  // the buffer.
  if (written < 0 || static_cast<size_t>(written) > kMaxGeoIpPath) return;  // cut: no file
  // The memory cache loads the whole data file, so lookups do not read the disk.
  g_geoip = GeoIP_open(path, GEOIP_MEMORY_CACHE);
}

void CheckEngine::StopWorker() { worker_.Stop(); }

// Asks the cache before the worker, so a mail with a complete row is answered even when no thread
// runs. A negative result from GetInfo is a read failure; a missing row goes on to the queue.
QueueResult CheckEngine::QueueMailCheck(mail::MailItem* mail) {
  if (!mail) return kQueueRefused;
  base::RefStringW info;
  bool complete = false;
  int status = -1;
  const int found = GetInfo(mail->GetMessageId(), &info, &complete, &status);
  if (found < 0) return kCannotQueue;
  if (found == storage::kCacheDone) {
    // An incomplete row also passes its status to the mail, but the mail is still queued.
    mail->SetRating(status);  // the worker then skips the service request
    if (complete) return kAlreadyRated;
  }
  // A mail queued to a worker that does not run would wait "being checked" for ever.
  if (!worker_.IsRunning()) return kCannotQueue;
  return worker_.Add(mail) ? kQueued : kQueueRefused;
}

void CheckEngine::ClearQueue() { worker_.ClearQueue(); }

// True does not always mean a verdict: an incomplete row gives 6 and true. A complete row gives
// its status from 0 to 4 and true; any other status, say 7, gives -1 and false. With no row or a
// failed read, *rating keeps the caller's value.
bool CheckEngine::GetCachedRating(const char* messageId, int32_t* rating) {
  base::RefStringW info;
  bool complete = false;
  int status = -1;
  if (GetInfo(messageId, &info, &complete, &status) != storage::kCacheDone) return false;
  if (!complete) {
    *rating = 6;  // not checked
    return true;
  }
  if (status >= 0 && status <= 4) {
    *rating = status;
    return true;
  }
  *rating = -1;
  return false;
}

bool CheckEngine::GetMailRating(mail::MailItem* mail, int32_t* rating) {
  *rating = 6;
  if (!mail) return false;
  // The test for less than 5 filters out the 6 of an incomplete row, so such a mail goes on to the
  // queue test.
  if (GetCachedRating(mail->GetMessageId(), rating) && *rating < 5) {
    mail->SetRating(*rating);
    return true;
  }
  if (worker_.IsQueued(mail)) {
    *rating = 5;
    mail->SetRating(5);
    return true;
  }
  // *rating is 6 here, or -1 when a complete row held a status outside 0 to 4.
  return false;
}

// Unlike GetCachedRating, this tells a missing row from a failed read. "Found" means only that a
// row exists, and *complete says whether its check was finished. It is written only when a row was
// found, and the pointer may be null.
CacheAnswer CheckEngine::LookupCachedVerdict(const char* messageId, bool* complete) {
  base::RefStringW info;
  int status = -1;
  bool isComplete = false;
  const int found = GetInfo(messageId, &info, &isComplete, &status);
  if (found == storage::kCacheDone) {
    if (complete) *complete = isComplete;
    return kCacheAnswerFound;
  }
  return found == storage::kCacheNoRow ? kCacheAnswerNoRow : kCacheAnswerFailed;
}

CacheAnswer CheckEngine::LookupCachedVerdict(mail::MailItem* mail, bool* complete) {
  if (!mail) return kCacheAnswerFailed;
  return LookupCachedVerdict(mail->GetMessageId(), complete);
}

// The four outputs are written only on success and must not be null.
CacheAnswer CheckEngine::GetRatingCounts(uint32_t* phishing, uint32_t* possibly,
                                         uint32_t* noPhishing, uint32_t* manual) {
  int counts[4] = {0, 0, 0, 0};
  if (GetStats(&counts[0], &counts[1], &counts[2], &counts[3]) != storage::kCacheDone) {
    return kCacheAnswerFailed;
  }
  *phishing = static_cast<uint32_t>(counts[0]);
  *possibly = static_cast<uint32_t>(counts[1]);
  *noPhishing = static_cast<uint32_t>(counts[2]);
  *manual = static_cast<uint32_t>(counts[3]);
  return kCacheAnswerFound;
}

// The caller's counters are raised in place and then all four are stored: rating 4 with *possibly
// at 7 stores 8. If storing fails, the counters keep the increase. A rating outside 0 to 4 still
// stores the counts as they stand.
CacheAnswer CheckEngine::CountRating(int32_t rating, uint32_t* phishing, uint32_t* possibly,
                                     uint32_t* noPhishing, uint32_t* manual) {
  switch (rating) {
    case 0: ++*noPhishing; break;
    case 1: ++*phishing; break;
    case 2:
    case 4: ++*possibly; break;
    case 3: ++*manual; break;
    default: break;  // the core stores counts it adjusted itself (-1)
  }
  const int result = SetStats(static_cast<int>(*phishing), static_cast<int>(*possibly),
                              static_cast<int>(*noPhishing), static_cast<int>(*manual));
  return result == storage::kCacheDone ? kCacheAnswerFound : kCacheAnswerFailed;
}

// The status is not checked for range here; GetCachedRating later refuses a complete row whose
// status is not 0 to 4.
bool CheckEngine::SetMailStatus(const char* messageId, int32_t status) {
  if (!messageId) return false;
  return SetInfoStatus(messageId, status) == storage::kCacheDone;
}

bool CheckEngine::CountMailDomains(mail::MailItem* mail) {
  if (!mail) return false;
  mail::LinkCollection* links = mail->GetLinks();
  if (!links) return false;
  // The mail's rating must be set before the call. Any value but 0 counts as phishing, the 5 and 6
  // of an unfinished check included.
  const bool phishing = mail->GetRating() != 0;
  // The position of this walk is kept in the collection, so the loop body must not start another
  // walk over the same links.
  for (mail::LinkDomain* domain = links->FirstDomain(); domain; domain = links->NextDomain()) {
    const base::RefStringA narrow = base::NarrowAnsiText(domain->GetDomain(), -1);
    (void)CountDomainHit(narrow.GetString(), phishing);
  }
  // True means that the domains were walked; a count that could not be stored does not change it.
  return true;
}

bool CheckEngine::SetShowCount(const char* messageId, int32_t count) {
  // The base class name is needed: without it the call would find this method again and recurse.
  return CacheDatabase::SetShowCount(messageId, count) == storage::kCacheDone;
}

int32_t CheckEngine::GetShowCount(const char* messageId) {
  int count = -1;
  if (CacheDatabase::GetShowCount(messageId, &count) != storage::kCacheDone) return -1;
  return count;
}

// This and the following forwarders name the engine namespace, because inside the class the bare
// name would mean the member itself.
ServiceResult CheckEngine::PostForm(const char* body, uint32_t length, const wchar_t* server,
                                    const wchar_t* path, base::RefStringA* answer) {
  return engine::PostForm(body, length, server, path, answer);
}

ServiceResult CheckEngine::RequestVerdict(const char* body, uint32_t length,
                                          base::RefStringA* answer) {
  return engine::RequestVerdict(body, length, answer);
}

ServiceResult CheckEngine::PostToService(const char* body, uint32_t length,
                                         base::RefStringA* answer) {
  return engine::PostToService(body, length, answer);
}

char* CheckEngine::FormEncode(const char* value, int32_t* length, const char* prefix) {
  return engine::FormEncode(value, length, prefix);
}

ServiceResult CheckEngine::BuildMailCheckRequest(const mail::MailItem* mail,
                                                 base::RefStringA* body) {
  return engine::BuildMailCheckRequest(mail, body);
}

ServiceResult CheckEngine::ParseServiceAnswer(const base::RefStringA& answer,
                                              base::RefStringA* payload, char** verdict) {
  return engine::ParseServiceAnswer(answer, payload, verdict);
}

AdvancedInfoResult CheckEngine::BuildAdvancedInfoXml(const WhoisResult* result, char** document,
                                                     const char* domain) {
  return engine::BuildAdvancedInfoXml(result, document, domain);
}

bool CheckEngine::FormatLocalTime(char** text) { return engine::FormatLocalTime(text); }

// Not static like the other forwarders, because the free function takes the engine as an argument.
bool CheckEngine::CheckForUpdate(UpdateInfo** info) { return engine::CheckForUpdate(this, info); }

}  // namespace engine

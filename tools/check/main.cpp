// baitward-check FILE...: checks mail files the way the component checks selected mails and
// prints one JSON line per mail on standard output. The engine is set up as the plug-in core
// sets it up: the cache "BaitwardTB.db" in the user's application-data folder, the string
// tables in the settings' language, the settings' proxy, the WHOIS library "Tessilyn.dll",
// "GeoIP.dat" and "sqlite3.dll" beside the program, and the build's service and search hosts.
//
// Every mail is queued first (a run, as when the user checks several mails), then the lines
// follow in the files' order as the outcomes arrive:
//   {"file":F,"ok":true,"message_id":S,"result":"checked"|"cached"|"failed","rating":N,
//    "rating_text":S,"check_flags":N,"domains":[...]}   (domains: tools/check/domain_facts.h)
//   {"file":F,"ok":false,"error":S}   a mail that cannot be filled or queued
// A file that cannot be read is reported on standard error, as by baitward-analyze. Missing
// companion files are reported on standard error once. The exit status is 0 when every mail
// was checked or cached, else 1 (2 for a wrong command line).
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "engine/check_engine/check_engine.h"
#include "foundation/base/ansi_text.h"
#include "foundation/base/module_path.h"
#include "foundation/base/resource_module.h"
#include "foundation/settings/settings.h"
#include "resources/string_ids.h"
#include "tools/json_writer/json_writer.h"
#include "tools/analyze/mail_analysis.h"
#include "tools/analyze/mail_file.h"
#include "tools/check/domain_facts.h"
#include "tools/check/outcome_listener.h"
#include "windows/reports/report_manager.h"

namespace tools {
namespace {

constexpr char kDatabaseFileName[] = "BaitwardTB.db";
// A worker that reports nothing for this long is taken for stuck: the rest of the run fails.
// Every outside call of the worker has time-outs well below it.
constexpr uint32_t kIdleLimitMs = 90000;
// The LANGID asked for country names when the user's language has none.
constexpr uint16_t kFallbackCountryLanguage = 9;

std::string Utf8(const std::wstring& text) {
  std::string out;
  AppendJsonEscaped(&out, text.c_str(), text.size());
  return out;
}

// The country names of the report windows, made as the report manager makes them.
void InstallCountryNames(uint16_t langId) {
  const engine::CreateWhoisSessionFunction create = engine::CheckEngine::GetCreateWhoisSession();
  if (!create) return;
  try {
    engine::WhoisSession* session = create();
    if (!session) return;
    engine::CountryNames* names = session->CreateCountryNames(langId, 0, 0);
    if (!names) names = session->CreateCountryNames(kFallbackCountryLanguage, 0, 0);
    session->Release();
    windows::SetCountryNames(names);
  } catch (...) {
  }
}

uint32_t RatingTextId(int32_t rating) {
  switch (rating) {
    case 0: return IDS_RATING_NO_PHISHING;
    case 1: return IDS_RATING_PHISHING;
    case 2:
    case 4: return IDS_RATING_POSSIBLY_PHISHING;
    case 3: return IDS_RATING_MANUAL;
    default: return 0;
  }
}

void WriteRatingText(JsonWriter& json, int32_t rating) {
  json.Key("rating_text");
  wchar_t* text = nullptr;
  const uint32_t id = RatingTextId(rating);
  if (id != 0 && base::LoadResString(id, &text)) {
    json.String(text);
  } else {
    json.String(L"");
  }
  delete[] text;
}

// The start of a line: {"file":F,"ok":ok
void BeginLine(JsonWriter& json, const std::wstring& file, bool ok) {
  json.BeginObject();
  json.Key("file");
  json.String(file.c_str(), file.size());
  json.Key("ok");
  json.Bool(ok);
}

void EmitLine(JsonWriter& json, std::string* line) {
  json.EndObject();
  line->push_back('\n');
  std::fwrite(line->data(), 1, line->size(), stdout);
  std::fflush(stdout);
}

void WriteFailure(const std::wstring& file, const wchar_t* error) {
  std::string line;
  JsonWriter json(&line);
  BeginLine(json, file, false);
  json.Key("error");
  json.String(error);
  EmitLine(json, &line);
}

void WriteResult(const std::wstring& file, const char* result, mail::MailItem* item,
                 storage::CacheDatabase* database) {
  std::string line;
  JsonWriter json(&line);
  BeginLine(json, file, true);
  json.Key("message_id");
  const base::RefStringW id = base::WidenAnsiText(item->GetMessageId(), -1);
  json.String(id.GetString(), static_cast<size_t>(id.GetLength()));
  json.Key("result");
  json.String(base::WidenAnsiText(result, -1).GetString());
  json.Key("rating");
  json.Int(item->GetRating());
  WriteRatingText(json, item->GetRating());
  json.Key("check_flags");
  json.Int(item->GetCheckFlags());
  json.Key("domains");
  WriteDomainFacts(json, database, item);
  EmitLine(json, &line);
}

// One file of the run.
struct RunEntry {
  std::wstring file;
  base::CountedPtr<mail::ThunderbirdMail> mail;  // the program's own reference
  const wchar_t* error = nullptr;                 // set: the line is this failure
  bool queued = false;
};

const wchar_t* QueueFailure(engine::QueueResult result, const engine::CheckEngine& engine) {
  if (result == engine::kQueueRefused) return L"already queued: a mail with the same Message-ID is being checked";
  if (!engine.IsWorkerRunning()) return L"the mail cannot be checked: the check worker does not run";
  return L"the mail cannot be checked: the cache database cannot be read";
}

void ReportMissingPieces(const engine::CheckEngine& engine, bool ready) {
  if (!engine.HasWhoisLibrary()) {
    std::fputs("baitward-check: \"Tessilyn.dll\" cannot be loaded beside the program: domains get no WHOIS data\n", stderr);
  } else if (!engine::CheckEngine::GetCreateWhoisSession()) {
    std::fputs("baitward-check: \"Tessilyn.dll\" has no CreateWhoisSession: domains get no WHOIS data\n", stderr);
  }
  if (!engine::CheckEngine::GetGeoIp()) {
    std::fputs("baitward-check: \"GeoIP.dat\" cannot be opened beside the program: domains get no host country\n", stderr);
  }
  if (!ready) {
    std::fputs("baitward-check: the cache database \"BaitwardTB.db\" cannot be opened (is \"sqlite3.dll\" beside the program?): no mail can be checked\n", stderr);
  }
}

int Run(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: baitward-check FILE...\n", stderr);
    return 2;
  }
  base::Settings& settings = base::GlobalSettings();
  try {
    settings.Load();
  } catch (...) {
    // The first run has no settings yet: the defaults stand.
  }
  const uint16_t langId = settings.GetLanguageEntry()->langId;
  base::ResourceModule strings(base::GetComponentModule(), langId);
  OutcomeListener listener;
  int status = 0;
  {
    engine::CheckEngine engine;
    const bool ready = engine.Init(kDatabaseFileName, &strings, &listener);
    ReportMissingPieces(engine, ready);
    InstallCountryNames(langId);

    std::vector<RunEntry> run;
    std::string bytes;
    for (int i = 1; i < argc; ++i) {
      RunEntry entry;
      entry.file = argv[i];
      if (!ReadMailFile(entry.file.c_str(), &bytes)) {
        std::fprintf(stderr, "baitward-check: cannot read \"%s\"\n", Utf8(entry.file).c_str());
        status = 1;
        continue;
      }
      FilledMail filled = FillMailFromText(bytes);
      if (!filled.mail) {
        entry.error = filled.error;
      } else {
        entry.mail = filled.mail;
        entry.mail->AddRef();  // the reference the queue takes over
        const engine::QueueResult queued = engine.QueueMailCheck(entry.mail.get());
        if (queued == engine::kQueued) {
          entry.queued = true;
        } else {
          entry.mail->Release();  // the queue did not take it
          if (queued != engine::kAlreadyRated) entry.error = QueueFailure(queued, engine);
        }
      }
      run.push_back(std::move(entry));
    }

    bool stuck = false;
    for (RunEntry& entry : run) {
      if (entry.error) {
        WriteFailure(entry.file, entry.error);
        status = 1;
        continue;
      }
      if (!entry.queued) {
        WriteResult(entry.file, "cached", entry.mail.get(), &engine);
        continue;
      }
      CheckOutcome outcome;
      if (stuck || !listener.Wait(entry.mail.get(), kIdleLimitMs, &outcome)) {
        stuck = true;
        WriteFailure(entry.file, L"the check did not end: the worker stopped answering");
        status = 1;
        continue;
      }
      if (!outcome.checked) status = 1;
      WriteResult(entry.file, outcome.checked ? "checked" : "failed", entry.mail.get(), &engine);
    }
    engine.StopWorker();
    windows::SetCountryNames(nullptr);
  }
  return status;
}

}  // namespace
}  // namespace tools

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
  // JSON lines end with "\n" alone, also on Windows.
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    return tools::Run(argc, argv);
  } catch (...) {
    std::fputs("baitward-check: the check failed unexpectedly\n", stderr);
    return 1;
  }
}
#endif

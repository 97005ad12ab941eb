#include "engine/service/update_check.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/service/product_version.h"
#include "engine/service/request_bodies.h"
#include "engine/service/service_post.h"
#include "engine/service/update_xml.h"
#include "foundation/base/ansi_text.h"
#include "foundation/base/resource_module.h"
#include "foundation/messages/message_box.h"
#include "mail/links/host_rules.h"
#include "mail/links/open_in_browser.h"
#include "resources/string_ids.h"
#include "storage/cache_database/cache_result.h"

namespace engine {

namespace {

const wchar_t kLineEnd[] = L"\r\n";

// The XML document in the answer, from its first "<?xml" on, widened from the ANSI code page.
bool ExtractDocument(const base::RefStringA& answer, base::RefStringW* document) {
  const std::string_view bytes(answer.GetString(), static_cast<size_t>(answer.GetLength()));
  const size_t start = bytes.find("<?xml");
  if (start == std::string_view::npos) return false;
  *document = base::WidenAnsiText(bytes.data() + start, static_cast<int>(bytes.size() - start));
  return true;
}

// Appends string id and a line end; false (nothing appended) when it does not load.
bool AppendString(uint32_t id, std::wstring* text) {
  wchar_t* loaded = nullptr;
  if (!base::LoadResString(id, &loaded)) return false;
  std::unique_ptr<wchar_t[]> owned(loaded);
  *text += owned.get();
  *text += kLineEnd;
  return true;
}

std::wstring BuildQuestion(const UpdateInfo& info, const char* ownVersion) {
  std::wstring text;
  AppendString(IDS_UPDATE_AVAILABLE, &text);
  if (info.versionText && info.updateUrl) {
    text += info.versionText;
    text += kLineEnd;
    text += info.updateUrl;
    text += kLineEnd;
    text += kLineEnd;
  }
  if (AppendString(IDS_UPDATE_CURRENT_VERSION, &text)) {
    text += base::WidenAnsiText(ownVersion, -1).GetString();
    text += kLineEnd;
    text += kLineEnd;
  }
  AppendString(IDS_UPDATE_ASK_DOWNLOAD, &text);
  return text;
}

bool IsNewer(const UpdateInfo& offer, uint32_t ownHigh, uint32_t ownLow) {
  if (offer.offeredHigh != ownHigh) return offer.offeredHigh > ownHigh;
  return offer.offeredLow > ownLow;
}

bool Check(storage::CacheDatabase* database, UpdateInfo** info) {
  if (database->IsPeriodicTaskDue() != storage::kCacheDone) return false;

  base::RefStringA body;
  if (BuildVersionBody(&body) != kServiceOk) return false;
  base::RefStringA answer;
  if (PostToService(body.GetString(), static_cast<uint32_t>(body.GetLength()), &answer) !=
      kServiceOk) {
    return false;
  }
  base::RefStringW document;
  if (!ExtractDocument(answer, &document)) return false;
  if (!ParseUpdateXml(document.GetString(), info)) return false;
  // Only an answer that was read moves the next check two days on.
  (void)database->SchedulePeriodicTask();

  uint32_t ownHigh = 0, ownLow = 0;
  std::unique_ptr<char[]> ownVersion(GetProductVersionText(&ownHigh, &ownLow));
  if (!ownVersion) return true;
  const UpdateInfo& offer = **info;
  if (!IsNewer(offer, ownHigh, ownLow)) return true;

  const std::wstring question = BuildQuestion(offer, ownVersion.get());
  int pressed = 0;
  // A box whose title had to fall back to the fixed text is not an answer.
  const bool ownTitle = base::ShowMessageText(question.c_str(), IDS_UPDATE_TITLE, &pressed,
                                              MB_YESNO | MB_ICONINFORMATION);
  if (ownTitle && pressed == IDYES && mail::StartsLikeUrl(offer.updateUrl)) {
    mail::OpenInBrowser(offer.updateUrl);
  }
  return true;
}

}  // namespace

bool CheckForUpdate(storage::CacheDatabase* database, UpdateInfo** info) {
  if (database == nullptr || info == nullptr || *info == nullptr) return false;
  try {
    return Check(database, info);
  } catch (const std::exception&) {  // memory for the body, the answer or the question
    return false;
  }
}

}  // namespace engine

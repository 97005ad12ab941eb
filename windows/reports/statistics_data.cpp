/*
 * Gathers the figures of the statistics window and serves them to the report library.
 * ShowStatistics creates the window, fills a StatisticsData in its own scope, hands it over and
 * blocks in the modal run, during which the library calls the getters. Fill reads the counts, then
 * the texts, then the top domains, so a failed domain query still leaves counts and texts to show.
 * The getters run no queries; they hand out what Fill stored.
 */
#include "windows/reports/statistics_data.h"

#include <memory>

#include "resources/image_ids.h"
#include "resources/string_ids.h"
#include "storage/cache_database/cache_database.h"
#include "windows/reports/domain_info_holder.h"
#include "windows/reports/library_calls.h"
#include "windows/reports/report_manager.h"
#include "windows/reports/report_texts.h"

namespace windows {

namespace {

// The string ids of texts_, in its order: ids 0 to 14, the column titles by sub (0 and any
// sub above 5: "Rank"), id 16.
constexpr uint32_t kTextIds[StatisticsData::kTextCount] = {
    IDS_STAT_TITLE, IDS_STAT_PHISHING_RATIO, IDS_STATISTICS_HELP, IDS_STAT_CHECKED,
    IDS_STAT_PHISHING, IDS_STAT_POSSIBLY_PHISHING, IDS_STAT_MANUAL, IDS_STAT_NOT_PHISHING,
    IDS_STAT_IN_PHISHING_FOLDER, IDS_STAT_TRANSMITTED_DATA, IDS_STAT_REQUEST_DISTRIBUTION,
    IDS_STAT_LOCAL_CACHE_HITS, IDS_STAT_GLOBAL_CACHE_HITS, IDS_STAT_WHOIS_REQUESTS,
    IDS_STAT_MOST_COMMON_TARGETS,
    IDS_STAT_COLUMN_RANK, IDS_STAT_COLUMN_DOMAIN, IDS_STAT_COLUMN_FLAG, IDS_COUNTRY_OF_ORIGIN,
    IDS_STAT_COLUMN_OWNER, IDS_STAT_COLUMN_EMAILS,
    IDS_STAT_TOP_TARGETS_NOTE};
// Fill loads texts_ by position, so these two indexes hold only while kTextIds keeps its order:
// six titles from 15 on, then the text of id 16 at 15 + 6 = 21.
constexpr uint32_t kFirstColumnTitle = 15;
constexpr uint32_t kLastText = 21;

// The database gives signed numbers. A negative one becomes 0 here instead of wrapping: -1 gives
// 0, not 4294967295.
uint32_t Unsigned(int value) { return value < 0 ? 0u : static_cast<uint32_t>(value); }

template <typename T>
void Put(T* out, T value) {
  if (out != nullptr) *out = value;
}

}  // namespace

// Meant for a fresh object: the rows are appended to top_domains_, which is not cleared first.
bool StatisticsData::Fill(storage::CacheDatabase* database, uint32_t phishingFolderCount,
                          const base::ResourceModule* resources) {
  phishing_folder_ = phishingFolderCount;
  module_ = resources != nullptr ? resources->GetModule() : nullptr;
  if (database != nullptr) {
    // What a failed query leaves is what the getters give.
    int global = 0, local = 0, whois = 0;
    (void)database->GetCacheUse(&global, &local, &whois);
    global_ = Unsigned(global);
    local_ = Unsigned(local);
    whois_server_ = Unsigned(whois);
    // GetStats gives the clean count before the manual one, while GetMailCounts hands out manual
    // before not phishing. Keep the two orders apart when changing either call.
    int phishing = 0, possibly = 0, clean = 0, manual = 0;
    (void)database->GetStats(&phishing, &possibly, &clean, &manual);
    phishing_ = Unsigned(phishing);
    possibly_phishing_ = Unsigned(possibly);
    not_phishing_ = Unsigned(clean);
    manual_rating_ = Unsigned(manual);
    int traffic = 0, html = 0, htmlPhishing = 0;
    (void)database->GetTraffic(&traffic, &html, &htmlPhishing);
    transmitted_ = Unsigned(traffic);
  }
  // Each text on its own: a missing one stays null and the others still load.
  for (uint32_t i = 0; i < kTextCount; ++i) texts_[i] = LoadReportText(resources, kTextIds[i]);

  if (database == nullptr) return true;
  storage::TopDomainRecord* records = nullptr;
  // Goes in as the limit and comes back as the number of records.
  int count = kMaxTopDomains;
  if (database->GetTopPhishingDomains(&records, &count) != storage::kCacheDone) return true;
  // Frees the records on every way out from here, also when copying a text or growing the vector
  // throws.
  const std::unique_ptr<storage::TopDomainRecord, void (*)(storage::TopDomainRecord*)> owned(
      records, &storage::CacheDatabase::FreeTopDomainRecords);
  if (count > kMaxTopDomains) count = kMaxTopDomains;
  for (int i = 0; i < count && records != nullptr; ++i) {
    const storage::TopDomainRecord& record = records[i];
    TopDomainRow row;
    // The holder lasts for one pass of the loop and the records only until Fill returns, so the
    // row takes copies of the texts.
    DomainInfoHolder holder;
    if (holder.SetFromXml(record.xml.GetString(), L"") && holder.GetInfo() != nullptr) {
      holder.SetFlag(record.country.GetString());
      const engine::DomainInfo* info = holder.GetInfo();
      row.mails = Unsigned(record.countPh);
      row.domain = engine::CopyText(info->name.get());
      // A missing country name becomes a single space, whereas a missing owner leaves the row's
      // text null.
      row.country = info->hostCountryName ? engine::CopyText(info->hostCountryName.get())
                                          : engine::CopyText(L" ");
      if (info->owner && info->owner->whoisname) {
        row.owner = engine::CopyText(info->owner->whoisname.get());
      }
      const ImageBytes flag = FindImageOrNone(resources, info->hostFlag.Get());
      row.flagPng = flag.data;
      row.flagPngSize = flag.size;
    }
    // A document that does not parse leaves its row empty; it is still a row.
    top_domains_.push_back(std::move(row));
  }
  return true;
}

void StatisticsData::GetMailCounts(uint32_t* total, uint32_t* phishing, uint32_t* possiblyPhishing,
                                   uint32_t* manualRating, uint32_t* notPhishing) {
  Put(total, phishing_ + possibly_phishing_ + manual_rating_ + not_phishing_);
  Put(phishing, phishing_);
  Put(possiblyPhishing, possibly_phishing_);
  Put(manualRating, manual_rating_);
  Put(notPhishing, not_phishing_);
}

void StatisticsData::GetRequestCounts(uint32_t* local, uint32_t* global, uint32_t* whoisServer) {
  Put(local, local_);
  Put(global, global_);
  Put(whoisServer, whois_server_);
}

// Id 2 reads texts_[2]; id 15 reads texts_[18] for sub 3 and texts_[15] for sub 9; id 17 and above
// give null.
const wchar_t* StatisticsData::GetText(uint32_t id, uint32_t sub) {
  if (id < kColumnTitleId) return texts_[id].get();
  if (id == kColumnTitleId) {
    // Sub 1 to 5 name the columns; any other sub is the rank's.
    const uint32_t column = sub >= 1 && sub <= 5 ? sub : 0;
    return texts_[kFirstColumnTitle + column].get();
  }
  if (id == kColumnTitleId + 1) return texts_[kLastText].get();
  return nullptr;
}

bool StatisticsData::GetResourceInfo(uint32_t index, ReportImage* image) {
  if (index != 0 || image == nullptr) return false;
  image->kind = kReportImageResource;
  image->data = module_;
  // For an icon this field carries the resource id; for the flags in GetTopDomain it carries the
  // byte count. The kind tells them apart.
  image->sizeOrId = IDI_WINDOW;
  image->typeCode = kReportImageTypeIcon;
  return true;
}

// Past the last row it returns false and leaves the out values untouched. A row whose document did
// not parse still returns true, with null texts, no flag and 0 mails.
bool StatisticsData::GetTopDomain(uint32_t index, const wchar_t** domain, ReportImage* flag,
                                  const wchar_t** country, const wchar_t** owner,
                                  uint32_t* mails) {
  if (index >= top_domains_.size()) return false;
  const TopDomainRow& row = top_domains_[index];
  // The casts give both arguments of Put the same type, without which T could not be deduced.
  Put(domain, static_cast<const wchar_t*>(row.domain.get()));
  if (flag != nullptr) {
    flag->kind = kReportImagePng;
    flag->data = row.flagPng;
    flag->sizeOrId = row.flagPngSize;
  }
  Put(country, static_cast<const wchar_t*>(row.country.get()));
  Put(owner, static_cast<const wchar_t*>(row.owner.get()));
  Put(mails, row.mails);
  return true;
}

// Returns false when there is no factory or window, or when anything throws; true means that the
// modal run has ended normally.
bool ReportManager::ShowStatistics(uint32_t phishingFolderCount) {
  if (factory_ == nullptr) return false;
  StatisticsWindow* window = nullptr;
  try {
    window = factory_->CreateStatistics();
    if (window == nullptr) return false;
    StatisticsData data;
    (void)data.Fill(database_, phishingFolderCount, resources_);
    // The window gets a pointer, not a copy, so data must outlive the modal run; it is destroyed
    // only after Release below.
    window->SetData(&data);
    window->SetEventSink(this);
    window->RunModal();
    window->Release();
    return true;
  } catch (...) {
    ReleaseQuietly(window);
    return false;
  }
}

}  // namespace windows

// The figures of the statistics window. The library reads them through the StatisticsSource
// slots while its modal window runs; ShowStatistics fills one object from the cache
// database's statistics and the string table, hands it to the window and destroys it when the
// window has closed.
//
// User-interface thread only. The object owns its texts and rows; the pointers it hands out
// live as long as it does. The flag images point into the component's resources.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/domain_info/owned_text.h"
#include "foundation/base/resource_module.h"
#include "windows/reports/report_library.h"

namespace storage {
class CacheDatabase;
}

namespace windows {

// One of the most common Phishing targets; rank is its index + 1.
struct TopDomainRow {
  engine::OwnedText domain;
  const void* flagPng = nullptr;
  uint32_t flagPngSize = 0;
  engine::OwnedText country;
  engine::OwnedText owner;
  uint32_t mails = 0;
};

class StatisticsData final : public StatisticsSource {
 public:
  // The most common targets asked for.
  static constexpr int kMaxTopDomains = 10;
  // Ids 0 to 14 and 16 have one text each, id 15 six column titles.
  static constexpr uint32_t kColumnTitleId = 15;
  static constexpr uint32_t kTextIdCount = 17;
  static constexpr uint32_t kColumnTitleCount = 6;
  static constexpr uint32_t kTextCount = 22;

  StatisticsData() = default;
  ~StatisticsData() = default;
  StatisticsData(const StatisticsData&) = delete;
  StatisticsData& operator=(const StatisticsData&) = delete;

  // Reads the counts (a failed query leaves its zeros), the texts (a missing one stays null)
  // and at most 10 top domains. Always true.
  bool Fill(storage::CacheDatabase* database, uint32_t phishingFolderCount,
            const base::ResourceModule* resources);

  // StatisticsSource. Null out pointers are skipped.
  void BAITWARD_REPORT_CALL GetMailCounts(uint32_t* total, uint32_t* phishing,
                                          uint32_t* possiblyPhishing, uint32_t* manualRating,
                                          uint32_t* notPhishing) override;
  uint32_t BAITWARD_REPORT_CALL GetPhishingFolderCount() override { return phishing_folder_; }
  uint32_t BAITWARD_REPORT_CALL GetTransmittedData() override { return transmitted_; }
  void BAITWARD_REPORT_CALL GetRequestCounts(uint32_t* local, uint32_t* global,
                                             uint32_t* whoisServer) override;
  const wchar_t* BAITWARD_REPORT_CALL GetText(uint32_t id, uint32_t sub) override;
  // Index 0: the component's window icon {0, module, 100, 3}; nothing else.
  bool BAITWARD_REPORT_CALL GetResourceInfo(uint32_t index, ReportImage* image) override;
  bool BAITWARD_REPORT_CALL GetTopDomain(uint32_t index, const wchar_t** domain,
                                         ReportImage* flag, const wchar_t** country,
                                         const wchar_t** owner, uint32_t* mails) override;

  size_t TopDomainCount() const { return top_domains_.size(); }

 private:
  uint32_t phishing_ = 0;
  uint32_t possibly_phishing_ = 0;
  uint32_t manual_rating_ = 0;
  uint32_t not_phishing_ = 0;
  uint32_t phishing_folder_ = 0;
  uint32_t transmitted_ = 0;
  uint32_t local_ = 0;
  uint32_t global_ = 0;
  uint32_t whois_server_ = 0;
  // Ids 0 to 14, then the six column titles, then id 16.
  engine::OwnedText texts_[kTextCount];
  std::vector<TopDomainRow> top_domains_;
  HMODULE module_ = nullptr;
};

}  // namespace windows

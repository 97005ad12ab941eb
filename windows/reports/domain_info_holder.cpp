/*
 * Fills and updates one owned display record. SetFromXml has to come first, because it creates the
 * record and the setters do nothing until one exists. Popularity and creation time are stored
 * together with their display texts, so value and text change in the same call.
 */
#include "windows/reports/domain_info_holder.h"

#include "engine/domain_info/advanced_info_reader.h"
#include "windows/reports/domain_texts.h"
#include "windows/reports/report_manager.h"

namespace windows {

DomainInfoHolder::DomainInfoHolder() = default;
DomainInfoHolder::~DomainInfoHolder() = default;

bool DomainInfoHolder::SetFromXml(const wchar_t* xml, const wchar_t* text) {
  if (text == nullptr) return false;
  // Returns before info_ is replaced, so a record made by an earlier call stays in place.
  if (text[0] == L'\0' && xml == nullptr) return true;
  info_ = std::make_unique<engine::DomainInfo>();
  if (xml == nullptr) {
    info_->name = engine::CopyText(text);
    info_->countryFlag = engine::ImageName(engine::kNoFlagImageId);
    info_->hostFlag = engine::ImageName(engine::kNoFlagImageId);
    return true;
  }
  // The reader works through this plain pointer while info_ keeps ownership, so GetInfo still
  // gives a record after a false result.
  engine::DomainInfo* record = info_.get();
  return engine::ParseAdvancedInfoXml(xml, &record);
}

void DomainInfoHolder::SetFlag(const wchar_t* countryCode) {
  if (!info_) return;
  info_->hostFlag = engine::FlagImageName(countryCode);
  info_->hostCountryName = ReportManager::CountryName(countryCode);
}

void DomainInfoHolder::SetPopularity(int32_t popularity) {
  if (!info_) return;
  info_->popularity = popularity;
  info_->popularityText = PopularityText(popularity);
}

void DomainInfoHolder::SetCreationTime(time_t creationTime) {
  if (!info_) return;
  info_->creationTime = creationTime;
  info_->ageText = DomainAgeText(creationTime);
}

void DomainInfoHolder::SetFlag2(uint8_t flag) {
  if (info_) info_->flag2 = flag;
}

}  // namespace windows

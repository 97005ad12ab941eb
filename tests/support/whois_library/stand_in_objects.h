// The objects the stand-in WHOIS library hands out. A result carries its script line (shared,
// never changed) and owns its contact and address; country names are a table of their own
// language. Each object counts itself among the library's live objects until released.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/check_engine/whois_library.h"
#include "tests/support/whois_library/whois_script.h"

namespace whois_stand_in {

// The getters of result, contact and address read one script entry: a text that the script line
// lacks comes out as null, a given one as a pointer into the entry's own string. The result shares
// ownership of that entry, while the contact and address inside it hold plain pointers to it.
// Callers go from result to owner to address, and either step can give null. Result, country names
// and session end through Release, which deletes them, so they must be made with new and not
// touched afterwards.
class StandInAddress final : public engine::WhoisAddress {
 public:
  explicit StandInAddress(const ScriptEntry* entry) : entry_(entry) {}
  const char* BAITWARD_WHOIS_CALL GetPart1() const override { return entry_->part1.Get(); }
  const char* BAITWARD_WHOIS_CALL GetPart2() const override { return entry_->part2.Get(); }
  const char* BAITWARD_WHOIS_CALL GetPart3() const override { return entry_->part3.Get(); }
  const char* BAITWARD_WHOIS_CALL GetFullText() const override { return entry_->address.Get(); }

 private:
  const ScriptEntry* entry_;
};

class StandInContact final : public engine::WhoisContact {
 public:
  explicit StandInContact(const ScriptEntry* entry) : entry_(entry), address_(entry) {}
  const char* BAITWARD_WHOIS_CALL GetName() const override { return entry_->name.Get(); }
  const char* BAITWARD_WHOIS_CALL GetOrganisation() const override {
    return entry_->organisation.Get();
  }
  const engine::WhoisAddress* BAITWARD_WHOIS_CALL GetAddress() const override {
    // A line with country= alone passes HasOwner but not HasAddress, so its owner exists and this
    // answers null.
    return entry_->HasAddress() ? &address_ : nullptr;
  }
  const char* BAITWARD_WHOIS_CALL GetCountryCode() const override { return entry_->country.Get(); }

 private:
  const ScriptEntry* entry_;
  StandInAddress address_;
};

class StandInResult final : public engine::WhoisResult {
 public:
  StandInResult(std::shared_ptr<const ScriptEntry> entry, std::string queried);
  ~StandInResult();
  // The contact and address are members, so pointers got from GetOwner and GetAddress die here. An
  // entry's texts can live on while the script still holds the entry, but SetScript may drop it.
  void BAITWARD_WHOIS_CALL Release() override { delete this; }
  const char* BAITWARD_WHOIS_CALL GetDomainName() const override {
    // Presence decides, not the text: "domain=" with nothing after it gives an empty name, not the
    // queried one.
    return entry_->domain.present ? entry_->domain.text.c_str() : queried_.c_str();
  }
  const engine::WhoisContact* BAITWARD_WHOIS_CALL GetOwner() const override {
    return entry_->HasOwner() ? &owner_ : nullptr;
  }
  const char* BAITWARD_WHOIS_CALL GetRawText() const override { return entry_->raw.Get(); }

 private:
  // Declared before owner_, so it is set when owner_ takes its plain pointer and is destroyed
  // after it. The shared ownership keeps the entry alive when SetScript replaces the map under a
  // living result.
  std::shared_ptr<const ScriptEntry> entry_;
  std::string queried_;
  StandInContact owner_;
};

class StandInCountryNames final : public engine::CountryNames {
 public:
  explicit StandInCountryNames(bool german);
  ~StandInCountryNames();
  void BAITWARD_WHOIS_CALL Release() override { delete this; }
  const std::string& BAITWARD_WHOIS_CALL GetName(const std::string& isoCode) const override;

 private:
  std::map<std::string, std::string> names_;
  std::string empty_;
};

class StandInSession final : public engine::WhoisSession {
 public:
  StandInSession();
  ~StandInSession();
  void BAITWARD_WHOIS_CALL Release() override { delete this; }
  void BAITWARD_WHOIS_CALL ResetConnection() override;
  void BAITWARD_WHOIS_CALL SetProxy(const char* host, uint16_t port) override;
  engine::WhoisResult* BAITWARD_WHOIS_CALL Query(const char* domain) override;
  engine::CountryNames* BAITWARD_WHOIS_CALL CreateCountryNames(uint16_t languageId, int32_t,
                                                               int32_t) override;
};

}  // namespace whois_stand_in

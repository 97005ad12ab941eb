// WHOIS objects with texts chosen by a test, in the library's binary form, for the writer of
// the domain-information document and for the country-name look-up. Each getter answers
// what its field holds (NULL by default).
#pragma once

#include <map>
#include <vector>
#include <string>

#include "engine/check_engine/whois_library.h"

namespace engine {
namespace testing_whois {

class FakeAddress final : public WhoisAddress {
 public:
  const char* BAITWARD_WHOIS_CALL GetPart1() const override { return part1; }
  const char* BAITWARD_WHOIS_CALL GetPart2() const override { return part2; }
  const char* BAITWARD_WHOIS_CALL GetPart3() const override { return part3; }
  const char* BAITWARD_WHOIS_CALL GetFullText() const override { return fullText; }

  const char* part1 = nullptr;
  const char* part2 = nullptr;
  const char* part3 = nullptr;
  const char* fullText = nullptr;
};

class FakeContact final : public WhoisContact {
 public:
  const char* BAITWARD_WHOIS_CALL GetName() const override { return name; }
  const char* BAITWARD_WHOIS_CALL GetOrganisation() const override { return organisation; }
  const WhoisAddress* BAITWARD_WHOIS_CALL GetAddress() const override { return address; }
  const char* BAITWARD_WHOIS_CALL GetCountryCode() const override { return countryCode; }

  const char* name = nullptr;
  const char* organisation = nullptr;
  const WhoisAddress* address = nullptr;
  const char* countryCode = nullptr;
};

class FakeResult final : public WhoisResult {
 public:
  void BAITWARD_WHOIS_CALL Release() override {}
  const char* BAITWARD_WHOIS_CALL GetDomainName() const override { return domainName; }
  const WhoisContact* BAITWARD_WHOIS_CALL GetOwner() const override { return owner; }
  const char* BAITWARD_WHOIS_CALL GetRawText() const override { return rawText; }

  const char* domainName = nullptr;
  const WhoisContact* owner = nullptr;
  const char* rawText = nullptr;
};

// A result with its owner and the owner's address, wired together; tests fill the fields.
struct FakeWhois {
  FakeWhois() {
    owner.address = &address;
    result.owner = &owner;
  }
  FakeWhois(const FakeWhois&) = delete;
  FakeWhois& operator=(const FakeWhois&) = delete;

  FakeAddress address;
  FakeContact owner;
  FakeResult result;
};

// Country names from a table; counts its releases and the codes it was asked for.
class FakeCountryNames final : public CountryNames {
 public:
  explicit FakeCountryNames(std::map<std::string, std::string> names)
      : names_(std::move(names)) {}
  void BAITWARD_WHOIS_CALL Release() override { ++releases; }
  const std::string& BAITWARD_WHOIS_CALL GetName(const std::string& isoCode) const override {
    asked.push_back(isoCode);
    auto it = names_.find(isoCode);
    return it != names_.end() ? it->second : empty_;
  }

  int releases = 0;
  mutable std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> names_;
  std::string empty_;
};

}  // namespace testing_whois
}  // namespace engine

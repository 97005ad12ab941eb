#include "windows/reports/report_manager.h"

#include <gtest/gtest.h>

#include "tests/engine/domain_info/fake_whois.h"

namespace windows {
namespace {

using engine::testing_whois::FakeCountryNames;

TEST(ReportManagerTest, CountryNameThroughTheCountryNameObject) {
  SetCountryNames(nullptr);
  EXPECT_EQ(nullptr, ReportManager::CountryName(L"DE").get()) << "no object";

  FakeCountryNames names({{"DE", "Deutschland"}, {"AT", "\xD6sterreich"}});
  SetCountryNames(&names);
  struct Case {
    const char* what;
    const wchar_t* code;
    const wchar_t* name;  // null: none
  } cases[] = {
      {"known code", L"DE", L"Deutschland"},
      {"8-bit name widened", L"AT", L"\u00d6sterreich"},
      {"unknown code gives an empty name", L"XX", nullptr},
      {"null code", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.name, ReportManager::CountryName(c.code).get()) << c.what;
  }
  EXPECT_EQ((std::vector<std::string>{"DE", "AT", "XX"}), names.asked) << "codes narrowed";

  // Replacing releases the old object once; the new one answers.
  FakeCountryNames english(std::map<std::string, std::string>{{"DE", "Germany"}});
  SetCountryNames(&english);
  EXPECT_EQ(1, names.releases);
  EXPECT_STREQ(L"Germany", ReportManager::CountryName(L"DE").get());
  SetCountryNames(nullptr);
  EXPECT_EQ(1, english.releases);
  EXPECT_EQ(nullptr, ReportManager::CountryName(L"DE").get());
}

}  // namespace
}  // namespace windows

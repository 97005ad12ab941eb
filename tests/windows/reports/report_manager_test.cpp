#include "windows/reports/report_manager.h"

#include <gtest/gtest.h>

#include "tests/support/whois_library/whois_stand_in_control.h"

namespace windows {
namespace {

using whois_stand_in::WhoisStandIn;

// The country-name objects of the stand-in WHOIS library, as the report manager gets them.
TEST(ReportManagerTest, CountryNameThroughTheCountryNameObject) {
  WhoisStandIn library = WhoisStandIn::Load(WhoisStandIn::PathBesideProgram("whois_library"));
  ASSERT_TRUE(library.IsLoaded());
  engine::WhoisSession* session = library.CreateSessionEntry()();
  ASSERT_NE(nullptr, session);
  engine::CountryNames* german = session->CreateCountryNames(1031, 0, 0);
  engine::CountryNames* english = session->CreateCountryNames(1033, 0, 0);
  // The session goes before either name object is used, so the names have to work without it.
  session->Release();
  ASSERT_NE(nullptr, german);
  ASSERT_NE(nullptr, english);

  SetCountryNames(nullptr);
  EXPECT_EQ(nullptr, ReportManager::CountryName(L"DE").get()) << "no object";

  SetCountryNames(german);
  struct Case {
    const char* what;
    const wchar_t* code;
    const wchar_t* name;  // null: none
  } cases[] = {
      {"known code", L"DE", L"Deutschland"},
      {"8-bit name widened", L"AT", L"\u00d6sterreich"},
      {"unknown code gives an empty name", L"XX", nullptr},
      {"empty code", L"", nullptr},
      {"a code outside the code page", L"\u4e2d\u56fd", nullptr},
      {"null code", nullptr, nullptr},
  };
  // EXPECT_STREQ takes null as equal to null alone, so the last four rows demand a null pointer,
  // not L"".
  for (const Case& c : cases) {
    EXPECT_STREQ(c.name, ReportManager::CountryName(c.code).get()) << c.what;
  }

  // Replacing releases the old object; the new one answers.
  const int32_t live = library.LiveObjects();
  // live was taken while both objects existed, hence live - 1 after this swap and live - 2 after
  // the null.
  SetCountryNames(english);
  EXPECT_EQ(live - 1, library.LiveObjects()) << "the German names were released";
  EXPECT_STREQ(L"Germany", ReportManager::CountryName(L"DE").get());
  SetCountryNames(nullptr);
  EXPECT_EQ(live - 2, library.LiveObjects());
  EXPECT_EQ(nullptr, ReportManager::CountryName(L"DE").get());
}

}  // namespace
}  // namespace windows

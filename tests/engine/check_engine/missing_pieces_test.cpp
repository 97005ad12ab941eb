// The engine without its companion files. These cases run in copies of the test program in
// folders of their own (one without "Tessilyn.dll", one without "GeoIP.dat"); beside the
// build's programs, where every file is present, they are skipped.
#include <memory>

#include "foundation/base/module_path.h"
#include "tests/engine/check_engine/check_engine_fixture.h"

namespace check_engine_test {
namespace {

bool BesideProgram(const char* fileName) {
  char* raw = nullptr;
  if (!base::ModuleFilePath(&raw, fileName)) return false;
  const std::unique_ptr<char[]> path(raw);
  return GetFileAttributesA(path.get()) != INVALID_FILE_ATTRIBUTES;
}

using MissingPieces = CheckEngineTest;

TEST_F(MissingPieces, WithoutTheWhoisLibraryDomainsGetNoWhoisData) {
  if (BesideProgram(engine::kWhoisLibraryFileName)) GTEST_SKIP() << "the library is present";
  ASSERT_TRUE(StartEngine());
  EXPECT_FALSE(engine_->HasWhoisLibrary());
  EXPECT_EQ(nullptr, engine::CheckEngine::GetCreateWhoisSession());
  ASSERT_EQ(0, engine_->AddInfo("<alone>", base::RefStringA(), "3"));
  auto mail = MakeMail("alone", {"http://192.0.2.40/"});
  EXPECT_EQ("checked <alone>", Check(mail.get()));
  EXPECT_EQ(engine::kCheckFlagUnusable, mail->GetCheckFlags());
  base::RefStringW xml, country;
  EXPECT_EQ(storage::kCacheNoRow, engine_->GetDomainXml("192.0.2.40", &xml, &country));
}

TEST_F(MissingPieces, WithoutGeoIpNewDomainsHaveNoCountry) {
  if (BesideProgram(engine::CheckEngine::kGeoIpFileName)) GTEST_SKIP() << "GeoIP.dat is present";
  ASSERT_TRUE(StartEngine());
  EXPECT_EQ(nullptr, engine::CheckEngine::GetGeoIp());
  ScriptWhois("8.8.8.8|answer|name=Owner|raw=r\n");
  ASSERT_EQ(0, engine_->AddInfo("<nogeo>", base::RefStringA(), "3"));
  auto mail = MakeMail("nogeo", {"http://8.8.8.8/"});
  EXPECT_EQ("checked <nogeo>", Check(mail.get()));
  EXPECT_EQ(0u, mail->GetCheckFlags());
  base::RefStringW xml, country;
  EXPECT_EQ(0, engine_->GetDomainXml("8.8.8.8", &xml, &country));
  EXPECT_EQ(0, country.GetLength());
}

}  // namespace
}  // namespace check_engine_test

// Opening the cache database file, its schema and version, and the state without a file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "storage/cache_database/cache_database.h"
#include "tests/storage/cache_database/cache_test_support.h"

namespace storage {

using namespace cache_test;

namespace {

// How SQLite keeps the creating statements in the file's schema, in name order.
const Rows kSchema = {
    {"Clear", "CREATE TABLE Clear(Nr int PRIMARY KEY, LastClearDate INTEGER(8) )"},
    {"DBVersion", "CREATE TABLE DBVersion(PK INTEGER(8) PRIMARY KEY, dbVersion char(256))"},
    {"Domain",
     "CREATE TABLE Domain(DomainName char(256) PRIMARY KEY, DomainXML BLOB, LastUpdate INTEGER(8), "
     "Count INTEGER(8), Status char(2), CountPh INTEGER(8), GeoIP char(2), DomainAge INTEGER(8), "
     "Popularity INTEGER(8))"},
    {"Host",
     "CREATE TABLE Host(HostName char(256) PRIMARY KEY, LastUpdate INTEGER(8), GeoIP char(2), "
     "Popularity INTEGER(8))"},
    {"Info",
     "CREATE TABLE Info(MessageID char(256) PRIMARY KEY, InfoText Text, CreatedOn INTEGER(8), "
     "IsComplete char, Status char, ShowCount INTEGER(8))"},
    {"Stats",
     "CREATE TABLE Stats(pk INTEGER(8) PRIMARY KEY, CountPhishing INTEGER(8), CountPossiblyPh "
     "INTEGER(8), CountClean INTEGER(8), CountPossiblyClean INTEGER(8))"},
    {"StatsCache",
     "CREATE TABLE StatsCache(PK int PRIMARY KEY, Global INTEGER(8), Local INTEGER(8), WhoisServer "
     "INTEGER(8))"},
    {"StatsTraffic",
     "CREATE TABLE StatsTraffic(PK int PRIMARY KEY, Traffic INTEGER(16), CountHtml INTEGER(8), "
     "CountHtmlPh INTEGER(8))"},
};

// Listed in name order, because the vector is compared element by element with what
// Inspector::Tables returns.
const std::vector<std::string> kTables = {"Clear", "DBVersion", "Domain",     "Host",
                                          "Info",  "Stats",     "StatsCache", "StatsTraffic"};

// Inspector returns columns as text, so expected times are converted before they are compared.
std::string N(int64_t value) { return std::to_string(value); }

// Rows of the file that a rebuild drops or a second start keeps.
void FillTables(CacheDatabase* db) {
  // Puts data into each table that starts out empty and changes the counters, using values that
  // the tests repeat later. It needs empty Info, Domain and Host tables, since adding the same
  // keys twice is refused. A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(kCacheDone, db->AddInfo("<kept@example>", base::RefStringA("answer", 6), "1"));
  ASSERT_EQ(kCacheDone, db->AddDomain("kept.example", "<xml/>", "DE", 7, -1, true, true));
  ASSERT_EQ(kCacheDone, db->AddHost("www.kept.example", 12));
  ASSERT_EQ(kCacheDone, db->SetStats(5, 4, 3, 2));
  ASSERT_EQ(kCacheDone, db->AddTraffic(900, true, true));
  ASSERT_EQ(kCacheDone, db->CountCacheUse(2));
}

// Describes a file just made at createdAt: the exact statements, one first row in each counter
// table, the current version and no cached data.
void ExpectFreshTables(Inspector& file, int32_t createdAt) {
  EXPECT_EQ(kSchema, file.Schema());
  // Row 1 lies 14 days ahead, which puts the first clean-up at 15 days; row 2 is the creation
  // time, so the periodic task is due at once.
  EXPECT_EQ((Rows{{"1", N(createdAt + kFourteenDays)}, {"2", N(createdAt)}}),
            file.Query("SELECT Nr, LastClearDate FROM Clear ORDER BY Nr;"));
  EXPECT_EQ((Rows{{"1", "0", "0", "0", "0"}}), file.Query("SELECT * FROM Stats;"));
  EXPECT_EQ((Rows{{"1", "0", "0", "0"}}), file.Query("SELECT * FROM StatsTraffic;"));
  EXPECT_EQ((Rows{{"1", "0", "0", "0"}}), file.Query("SELECT * FROM StatsCache;"));
  EXPECT_EQ((Rows{{"1", "1.00"}}), file.Query("SELECT * FROM DBVersion;"));
  EXPECT_EQ(0, file.Int("SELECT count(*) FROM Info;"));
  EXPECT_EQ(0, file.Int("SELECT count(*) FROM Domain;"));
  EXPECT_EQ(0, file.Int("SELECT count(*) FROM Host;"));
}

// Everything the file holds: its schema (tables, indexes, views) and the rows of every table.
Rows Contents(Inspector& file) {
  // Sorted, so that two snapshots of an unchanged file compare equal whatever order SQLite would
  // return the entries in.
  Rows all = file.Query("SELECT type, name, sql FROM sqlite_master ORDER BY type, name;");
  for (const std::string& table : file.Tables()) {
    // A heading row before each table keeps a row that turned up in another table from comparing
    // equal.
    all.push_back({"rows of " + table});
    const Rows rows = file.Query("SELECT * FROM \"" + table + "\" ORDER BY 1;");
    all.insert(all.end(), rows.begin(), rows.end());
  }
  return all;
}

}  // namespace

class CacheOpenTest : public CacheFixture {};

// The fixture has already opened the file and made the tables, so the test only looks at the
// result.
TEST_F(CacheOpenTest, NewFileHasEveryTableWithItsFirstRows) {
  EXPECT_TRUE(FileExists(CacheFilePath(file_name_)));
  ExpectFreshTables(File(), kStart);
  base::RefStringA version;
  EXPECT_EQ(kCacheDone, db_->GetVersion(&version));
  EXPECT_STREQ("1.00", version.GetString());
}

TEST_F(CacheOpenTest, SecondStartChangesNothing) {
  FillTables(db_.get());
  // The scheduling rows are compared with this copy after the clock has moved three days; had the
  // second start written them again, their times would differ.
  const Rows before = File().Query("SELECT * FROM Clear ORDER BY Nr;");
  clock_.Advance(3 * kDay);
  Reopen();
  // The lambdas hold db_ by reference and run after Reopen, so they act on the new object.
  const std::vector<std::function<int()>> creators = {[&] { return db_->CreateInfoTable(); },
                                                      [&] { return db_->CreateDomainTable(); },
                                                      [&] { return db_->CreateHostTable(); },
                                                      [&] { return db_->CreateStatsCacheTable(); },
                                                      [&] { return db_->CreateStatsTable(); },
                                                      [&] { return db_->CreateStatsTrafficTable(); },
                                                      [&] { return db_->CreateVersionTable("1.00"); }};
  // A single creator reports an existing table as kCacheTableExists, but CreateTables takes that
  // as success and answers kCacheDone.
  for (const auto& create : creators) EXPECT_EQ(kCacheTableExists, create());
  EXPECT_EQ(kCacheDone, db_->CreateTables());

  EXPECT_EQ(kSchema, File().Schema());
  EXPECT_EQ(before, File().Query("SELECT * FROM Clear ORDER BY Nr;"));
  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Info;"));
  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Domain;"));
  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Host;"));
  EXPECT_EQ((Rows{{"1", "5", "4", "3", "2"}}), File().Query("SELECT * FROM Stats;"));
  EXPECT_EQ((Rows{{"1", "900", "1", "1"}}), File().Query("SELECT * FROM StatsTraffic;"));
  // CountCacheUse(2) raised the third counter, while an argument of 0 raises Local, the second
  // one.
  EXPECT_EQ((Rows{{"1", "0", "0", "1"}}), File().Query("SELECT * FROM StatsCache;"));
}

TEST_F(CacheOpenTest, MissingOrDifferentVersionRebuildsEveryTable) {
  // The version is compared exactly: a shorter spelling, a trailing space and a higher number all
  // count as different. NULL, no row and no table are taken as an absent version and lead to the
  // same rebuild.
  const char* const damages[] = {
      "UPDATE DBVersion SET dbVersion = '1.0';",
      "UPDATE DBVersion SET dbVersion = '1.00 ';",
      "UPDATE DBVersion SET dbVersion = '2.00';",
      "UPDATE DBVersion SET dbVersion = NULL;",
      "DELETE FROM DBVersion;",
      "DROP TABLE DBVersion;",
  };
  for (const char* damage : damages) {
    SCOPED_TRACE(damage);
    // Works in each pass because the rebuild of the pass before left the tables empty.
    FillTables(db_.get());
    File().Exec(damage);
    // Moving the clock gives the new Clear rows a time that the old ones cannot have, which proves
    // that they were made again.
    clock_.Advance(kDay);
    Reopen();
    EXPECT_EQ(kCacheDone, db_->CreateTables());
    ExpectFreshTables(File(), clock_.Now());
  }
}

TEST_F(CacheOpenTest, MissingInfoMakesInfoAndClearAfreshAndKeepsTheRest) {
  FillTables(db_.get());
  File().Exec("DROP TABLE Info;");
  // A value that no creation would write, so rows left over from the old Clear would be recognised
  // below.
  File().Exec("UPDATE Clear SET LastClearDate = 5;");
  clock_.Advance(2 * kDay);
  Reopen();
  EXPECT_EQ(kCacheDone, db_->CreateTables());

  EXPECT_EQ(kSchema, File().Schema());
  // Info and Clear are made as a pair: when Info is missing, the existing Clear is replaced as
  // well, and the clean-up schedule starts again from the present time.
  EXPECT_EQ((Rows{{"1", N(clock_.Now() + kFourteenDays)}, {"2", N(clock_.Now())}}),
            File().Query("SELECT Nr, LastClearDate FROM Clear ORDER BY Nr;"));
  EXPECT_EQ(0, File().Int("SELECT count(*) FROM Info;"));
  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Domain;"));
  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Host;"));
  EXPECT_EQ((Rows{{"1", "5", "4", "3", "2"}}), File().Query("SELECT * FROM Stats;"));
}

// A rebuild that cannot finish is rolled back whole: the old version, tables and rows stay,
// and the next start tries again. Each case keeps one step of the rebuild from succeeding.
TEST_F(CacheOpenTest, RebuildThatCannotFinishLeavesTheFileAsItWas) {
  // Declared outside the loop because one step opens the statement and a later one closes it; it
  // must be closed before Reopen gives up the connection it reads from.
  std::unique_ptr<CppSQLite3Query> reader;
  // The three steps are separate because Reopen lies between prepare and hold: prepare changes the
  // file from outside, while hold needs the connection that CreateTables is going to use.
  struct Case {
    const char* what;
    std::function<void()> prepare;  // on the file, before the component starts
    std::function<void()> hold;     // on the component's connection, before CreateTables
    std::function<void()> free;     // undoes hold and prepare's obstacle
  };
  // The cases stop the rebuild at its first drop, halfway through the drops and after all of them,
  // so the rollback has nothing, some tables or everything to bring back.
  const std::vector<Case> cases = {
      {"a statement still reading on the connection keeps every table from being dropped",
       [] {},
       [&] { reader.reset(new CppSQLite3Query(db_->execQuery("SELECT * FROM Info;"))); },
       [&] { reader.reset(); }},
      // Info, Clear, StatsCache and Domain are dropped before Host is refused.
      {"a foreign key to Host keeps Host, in its old form, from being dropped",
       [&] {
         // Host gets a different set of columns, so a table that was made anew instead of being
         // restored would show up in the schema.
         File().Exec("DROP TABLE Host;");
         File().Exec("CREATE TABLE Host(HostName char(256) PRIMARY KEY, Popularity INTEGER(8));");
         File().Exec("INSERT INTO Host VALUES ('www.kept.example', 12);");
         // With foreign keys enforced, SQLite deletes a table's rows before it drops the table,
         // and the row of HostNote that points at Host makes that deletion fail. The setting
         // belongs to a connection, so it is switched on in hold, after Reopen.
         File().Exec("CREATE TABLE HostNote(Host char(256) REFERENCES Host(HostName), Note);");
         File().Exec("INSERT INTO HostNote VALUES ('www.kept.example', 'seen');");
       },
       [&] { db_->execDML("PRAGMA foreign_keys = ON;"); },
       [&] { db_->execDML("PRAGMA foreign_keys = OFF;"); }},
      // Every table is dropped; making Info with Clear then fails.
      {"a view named Clear keeps Clear from being made",
       [&] {
         // Tables and views share their names in SQLite, so CREATE TABLE Clear is refused while
         // the view exists.
         File().Exec("DROP TABLE Clear;");
         File().Exec("CREATE VIEW Clear AS SELECT 1 AS Nr;");
       },
       [] {}, [&] { File().Exec("DROP VIEW Clear;"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case ended with a successful rebuild, so the keys are free again.
    FillTables(db_.get());
    // Any version other than the current one starts the rebuild that the case then blocks.
    File().Exec("UPDATE DBVersion SET dbVersion = '0.90';");
    c.prepare();
    // Taken after prepare, so the obstacle itself is part of what must still be there after the
    // rollback.
    const Rows before = Contents(File());
    Reopen();
    c.hold();
    EXPECT_EQ(kCacheFailed, db_->CreateTables());
    EXPECT_EQ(before, Contents(File()));
    // Releases the obstacle before Reopen; the next CreateTables must then finish the same
    // rebuild, which shows that the old version number was restored and not just the tables.
    c.free();

    Reopen();
    EXPECT_EQ(kCacheDone, db_->CreateTables());
    EXPECT_EQ((Rows{{"1", "1.00"}}), File().Query("SELECT * FROM DBVersion;"));
    EXPECT_EQ(0, File().Int("SELECT count(*) FROM Info;"));
    EXPECT_EQ(0, File().Int("SELECT count(*) FROM Host;"));
  }
}

// A version that cannot be read says nothing about the file: nothing is dropped.
TEST_F(CacheOpenTest, UnreadableVersionLeavesTheTablesAsTheyAre) {
  FillTables(db_.get());
  // The new DBVersion has a row but no dbVersion column, so the query fails instead of finding
  // nothing. Finding nothing would mean a rebuild; a failed query must not cost the user the
  // cached data.
  File().Exec("DROP TABLE DBVersion;");
  File().Exec("CREATE TABLE DBVersion(PK INTEGER(8) PRIMARY KEY, Revision char(256));");
  File().Exec("INSERT INTO DBVersion VALUES (1, '1.00');");
  Reopen();
  EXPECT_EQ(kCacheFailed, db_->CreateTables());

  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Info;"));
  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Domain;"));
  EXPECT_EQ(1, File().Int("SELECT count(*) FROM Host;"));
  EXPECT_EQ((Rows{{"1", "5", "4", "3", "2"}}), File().Query("SELECT * FROM Stats;"));
  EXPECT_EQ((Rows{{"1", "1.00"}}), File().Query("SELECT * FROM DBVersion;"));
}

TEST_F(CacheOpenTest, FileThatIsNoDatabaseStaysUntouched) {
  // A name of its own keeps this file apart from the fixture's database; the test deletes it
  // itself at the end.
  const std::string name = file_name_ + ".garbage";
  const std::string path = CacheFilePath(name);
  // The pattern is the same in every run and does not begin with SQLite's file header, so the
  // first real access fails.
  std::string garbage(4096, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) >> 3);
  WriteFileBytes(path, garbage);
  {
    // The inner block closes the connection before the bytes are compared and the file is deleted.
    CacheDatabase db;
    ASSERT_EQ(kCacheDone, db.Open(name.c_str()));  // SQLite reads the file only when asked
    EXPECT_EQ(kCacheFailed, db.CreateTables());
  }
  EXPECT_EQ(garbage, ReadFileBytes(path));
  DeleteCacheFile(name);
}

// Info and the scheduling rows of Clear are made together: a Clear that cannot be made leaves
// no Info behind, so the next start tries both again.
TEST_F(CacheOpenTest, InfoIsNeverLeftWithoutClear) {
  // Unlike a rebuild, the version is still current here, so CreateTables only fills the gaps, and
  // the view keeps it from making Clear.
  File().Exec("DROP TABLE Info;");
  File().Exec("DROP TABLE Clear;");
  File().Exec("CREATE VIEW Clear AS SELECT 1 AS Nr;");
  Reopen();
  EXPECT_EQ(kCacheFailed, db_->CreateTables());
  // Had Info stayed without Clear, the next start would find Info present and have no reason to
  // make the scheduling rows.
  EXPECT_EQ(kCacheTableAbsent, db_->TableState("Info"));
  EXPECT_EQ(kCacheTableExists, db_->TableState("Domain"));  // the other creators still ran

  File().Exec("DROP VIEW Clear;");
  Reopen();
  EXPECT_EQ(kCacheDone, db_->CreateTables());
  // Both scheduling rows are there, so the second attempt made the whole pair.
  EXPECT_EQ(2, File().Int("SELECT count(*) FROM Clear;"));
}

// Dropping a table that is not there has a code of its own, which lets a caller tell it from a
// drop that failed. The state must follow each drop and creation within the same object, without a
// new start.
TEST_F(CacheOpenTest, TablesAreDroppedOnlyWhenThere) {
  EXPECT_EQ(kCacheDone, db_->DropTable("Host"));
  EXPECT_EQ(kCacheTableAbsent, db_->TableState("Host"));
  EXPECT_EQ(kCacheNoTableToDrop, db_->DropTable("Host"));
  EXPECT_EQ(kCacheDone, db_->CreateHostTable());
  EXPECT_EQ(kCacheTableExists, db_->TableState("Host"));
}

TEST_F(CacheOpenTest, VersionArgumentsAreChecked) {
  // 255 characters fit with a terminator into 256, and one more is refused instead of being cut
  // short.
  const std::string longest(255, 'v');
  const std::string tooLong(256, 'v');
  EXPECT_EQ(kCacheBadArgument, db_->UpdateVersion(nullptr));
  EXPECT_EQ(kCacheBadArgument, db_->UpdateVersion(tooLong.c_str()));
  EXPECT_EQ(kCacheBadArgument, db_->CreateVersionTable(tooLong.c_str()));
  // The longest version is read back in full, which shows that the limit is the same for writing
  // and reading.
  EXPECT_EQ(kCacheDone, db_->UpdateVersion(longest.c_str()));
  base::RefStringA version;
  EXPECT_EQ(kCacheDone, db_->GetVersion(&version));
  EXPECT_EQ(longest, version.GetString());
  EXPECT_EQ(kCacheDone, db_->UpdateVersion("1.00"));
}

TEST(CacheNotOpenTest, EveryOperationAnswersNotOpen) {
  // Open is not called, so each operation has to notice the missing connection before it does
  // anything else.
  CacheDatabase db;
  base::RefStringA text8;
  base::RefStringW text;
  bool flag = true;
  // Different values, so an output that was written or mixed up can be recognised afterwards.
  int a = 11, b = 12, c = 13, d = 14;
  // Only a recognisable address that is not null and is never read through; it shows whether the
  // call replaced the pointer.
  TopDomainRecord* records = reinterpret_cast<TopDomainRecord*>(&a);
  int wanted = 10;
  // The arguments are ones that the operations would accept on an open database, so kCacheNotOpen
  // cannot be hiding a complaint about an argument.
  const std::vector<std::function<int()>> operations = {
      [&] { return db.CreateTables(); },
      [&] { return db.TableState("Info"); },
      [&] { return db.DropTable("Info"); },
      [&] { return db.CreateInfoTable(); },
      [&] { return db.CreateDomainTable(); },
      [&] { return db.CreateHostTable(); },
      [&] { return db.CreateStatsCacheTable(); },
      [&] { return db.CreateStatsTable(); },
      [&] { return db.CreateStatsTrafficTable(); },
      [&] { return db.CreateVersionTable("1.00"); },
      [&] { return db.GetVersion(&text8); },
      [&] { return db.UpdateVersion("1.00"); },
      [&] { return db.AddInfo("<m>", base::RefStringA(), "0"); },
      [&] { return db.GetInfo("<m>", &text, &flag, &a); },
      [&] { return db.SetInfoComplete("<m>"); },
      [&] { return db.SetInfoStatus("<m>", 1); },
      [&] { return db.GetShowCount("<m>", &a); },
      [&] { return db.SetShowCount("<m>", 1); },
      [&] { return db.DeleteInfo("<m>"); },
      [&] { return db.CleanupInfo(); },
      [&] { return db.SetLastCleanupTime(); },
      [&] { return db.IsPeriodicTaskDue(); },
      [&] { return db.SchedulePeriodicTask(); },
      [&] { return db.LookupDomain("d", &flag, true); },
      [&] { return db.AddDomain("d", "<x/>", "DE", 1, 1, true, true); },
      [&] { return db.UpdateDomain("d", "<x/>", true, true); },
      [&] { return db.SetDomainGeoIP("d", "DE"); },
      [&] { return db.GetDomainXml("d", &text, &text); },
      [&] { return db.GetDomainDetails("d", &text, &text, &a, &b); },
      [&] { return db.CountDomainHit("d", true); },
      [&] { return db.GetDomainCounts("d", &a, &b); },
      [&] { return db.SetDomainCounts("d", 1, 1); },
      [&] { return db.IncrementDomainCounts("d", true); },
      [&] { return db.LookupHost("h", &flag); },
      [&] { return db.GetHostPopularity("h", &a); },
      [&] { return db.AddHost("h", 1); },
      [&] { return db.UpdateHost("h", 1); },
      [&] { return db.InsertStats(1, 2, 3, 4); },
      [&] { return db.SetStats(1, 2, 3, 4); },
      [&] { return db.GetStats(&a, &b, &c, &d); },
      [&] { return db.AddTraffic(1, true, true); },
      [&] { return db.AddTrafficBytes(1); },
      [&] { return db.GetTraffic(&a, &b, &c); },
      [&] { return db.CountCacheUse(0); },
      [&] { return db.SetCacheUse(1, 2, 3); },
      [&] { return db.GetCacheUse(&a, &b, &c); },
      [&] { return db.GetTopPhishingDomains(&records, &wanted); },
  };
  // The index is printed on failure, because the lambdas have no names to tell them apart.
  for (size_t i = 0; i < operations.size(); ++i) EXPECT_EQ(kCacheNotOpen, operations[i]()) << i;
  // An operation that could not run must leave its outputs alone, so that the caller's defaults
  // survive.
  EXPECT_TRUE(flag);
  EXPECT_EQ(11, a);
  EXPECT_EQ(12, b);
  EXPECT_EQ(10, wanted);
  EXPECT_EQ(reinterpret_cast<TopDomainRecord*>(&a), records);
}

// The application-data folder comes from the shell; these point it elsewhere for a while.
class CacheAppDataTest : public ::testing::Test {
 protected:
  // These tests do not use CacheFixture, since its database is opened before a test could move the
  // application-data folder. The clock is held still so that new rows get a known time.
  CacheAppDataTest() : clock_(kStart) {}
  ManualClock clock_;
};

// The shell hands the folder out in the ANSI code page; SQLite wants UTF-8.
TEST_F(CacheAppDataTest, FolderWithNonAsciiNameGetsItsDatabase) {
  ScratchFolder scratch(L"J\u00fcrgen");
  const std::wstring appData = scratch.Path() + L"\\Anwendungsdaten M\u00fcller";
  // The test means something only if the ANSI code page has this letter as the byte 0xFC;
  // otherwise it stops and names the code page in use.
  ASSERT_NE(std::string::npos, ToAnsi(appData).find('\xFC')) << "ANSI code page " << GetACP();
  {
    // Declared before the database, so it is destroyed after it: the connection closes first, then
    // the old folder setting returns.
    AppDataOverride overrideFolder(appData);
    CacheDatabase db;
    ASSERT_EQ(kCacheDone, db.Open("BaitwardTB.db"));
    EXPECT_EQ(kCacheDone, db.CreateTables());
    EXPECT_EQ(kCacheDone, db.AddHost("www.example.com", 3));
  }
  const std::wstring file = appData + L"\\Baitward\\BaitwardTB.db";
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(file.c_str()));
  // Opened by its full path, so finding the tables proves that the file lies in the folder with
  // the umlaut and not under a garbled name.
  Inspector inspector(ToAnsi(file));
  EXPECT_EQ(kTables, inspector.Tables());
  EXPECT_EQ(3, inspector.Int("SELECT Popularity FROM Host;"));
}

// The path's length with the folder "Baitward\" and the file name must stay below 260.
TEST_F(CacheAppDataTest, PathOfTwoHundredSixtyCharactersIsRefused) {
  ScratchFolder scratch(L"baitward_long");
  const std::string fileName = "BaitwardTB.db";  // 13
  // The 10 is the backslash after the folder plus the nine characters of "Baitward\". That leaves
  // 259 - 10 - 13 = 236 for the folder: 236 gives a path of 259 characters, and 237 gives the
  // refused 260.
  const size_t fitting = 259 - 10 - fileName.size();
  const std::wstring prefix = scratch.Path() + L"\\";
  // The sizes are unsigned, so a longer prefix would make the subtraction below wrap round to a
  // huge count.
  ASSERT_LT(prefix.size(), fitting);
  const std::wstring fits = prefix + std::wstring(fitting - prefix.size(), L'f');
  const std::wstring tooLong = prefix + std::wstring(fitting + 1 - prefix.size(), L'x');
  {
    AppDataOverride overrideFolder(tooLong);
    CacheDatabase db;
    EXPECT_EQ(kCacheFailed, db.Open(fileName.c_str()));
    // After a refused Open the object behaves as if Open had never been called.
    EXPECT_EQ(kCacheNotOpen, db.CreateTables());
  }
  // The length has to be checked before any folder is made, so a refusal leaves nothing behind.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((tooLong + L"\\Baitward").c_str()));
  {
    AppDataOverride overrideFolder(fits);
    CacheDatabase db;
    EXPECT_EQ(kCacheDone, db.Open(fileName.c_str()));
    EXPECT_EQ(kCacheDone, db.CreateTables());
  }
}

// A roaming profile on a network share: "\\server" and "\\server\share" are no folders to
// create. Wine maps such paths below its prefix's dosdevices\unc.
TEST_F(CacheAppDataTest, FolderOnANetworkShareGetsItsDatabase) {
  wchar_t prefix[MAX_PATH] = {};
  // The share is simulated through Wine's own folder layout, so elsewhere the test is skipped and
  // not failed.
  if (!GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH))
    GTEST_SKIP() << "needs a Wine prefix";
  // Wine usually maps drive Z: to the root of the host's file system, which makes the prefix
  // reachable as an ordinary path; the slashes are then turned into backslashes for the Windows
  // calls.
  std::wstring unc = std::wstring(L"Z:") + prefix + L"/dosdevices/unc/baitwardsrv/profiles";
  for (wchar_t& ch : unc) {
    if (ch == L'/') ch = L'\\';
  }
  ASSERT_TRUE(MakeFolders(unc));
  // Only the server and share levels were made above; the levels below them are created while the
  // test runs.
  const std::wstring appData = L"\\\\baitwardsrv\\profiles\\h6\\AppData";
  {
    AppDataOverride overrideFolder(appData);
    CacheDatabase db;
    EXPECT_EQ(kCacheDone, db.Open("BaitwardTB.db"));
    EXPECT_EQ(kCacheDone, db.CreateTables());
  }
  EXPECT_NE(INVALID_FILE_ATTRIBUTES,
            GetFileAttributesW((appData + L"\\Baitward\\BaitwardTB.db").c_str()));
  // Cutting at the last backslash removes "profiles" from the path, so the whole server folder
  // goes and not just the share.
  RemoveFolderTree(unc.substr(0, unc.rfind(L'\\')));
}

TEST_F(CacheAppDataTest, MissingFileNameUsesTheDefault) {
  ScratchFolder scratch(L"baitward_default");
  AppDataOverride overrideFolder(scratch.Path());
  CacheDatabase db;
  // A null name is not an error: the database falls back to Baitward.db, and the file is there
  // after Open alone, before any table is made.
  EXPECT_EQ(kCacheDone, db.Open(nullptr));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES,
            GetFileAttributesW((scratch.Path() + L"\\Baitward\\Baitward.db").c_str()));
}

}  // namespace storage

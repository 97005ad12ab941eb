/*
 * Exercises CppSQLite3DB: direct execution, scalar queries, table lookup, row ids, and opening and
 * closing. Tests that need a working connection use db_ from MemoryDatabase; those about opening
 * or a missing connection make their own object. Failures arrive as exceptions, and FailureOf
 * turns them into a code and text: SQLite's own code where SQLite refused, the wrapper's where the
 * wrapper did.
 */
#include <functional>

#include "foundation/base/platform.h"
#include "tests/storage/sqlite_wrapper/wrapper_test_support.h"

namespace storage {

namespace wrapper_test {
namespace {

// Puts a view and an index beside the tables, since SQLite lists all three kinds in the same
// schema table, and adds a table whose name contains a quote.
class TableExistsTest : public MemoryDatabase {
 protected:
  void SetUp() override {
    MemoryDatabase::SetUp();
    db_.execDML(
        "create table Info(a); create view InfoView as select a from Info;"
        "create index InfoIndex on Info(a); create table \"it's\"(a);");
  }
};

TEST_F(TableExistsTest, OnlyTablesExist) {
  const struct {
    const char* name;
    bool exists;
  } cases[] = {{"Info", true},       {"InfoView", false}, {"InfoIndex", false},
               {"Nothing", false},   {"it's", true},      {"", false}};
  for (const auto& c : cases) EXPECT_EQ(db_.tableExists(c.name), c.exists) << c.name;
}

// The name is quoted into the SQL: a quote in it can't change the query, and no length is too
// long for a buffer.
TEST_F(TableExistsTest, NameIsQuotedWhateverItHolds) {
  // Pasted in unquoted, this name would make the condition true for every row and so report a
  // table.
  EXPECT_FALSE(db_.tableExists("x' or '1'='1"));
  // Unquoted, this one would close the string after Info and comment out the rest, thus finding
  // the existing table.
  EXPECT_FALSE(db_.tableExists("Info' --"));
  // Looked up before and after the table is created, so both answers are tested for the same long
  // name.
  const std::string longName(300, 'L');
  EXPECT_FALSE(db_.tableExists(longName.c_str()));
  db_.execDML(("create table " + longName + "(a);").c_str());
  EXPECT_TRUE(db_.tableExists(longName.c_str()));
}

TEST_F(MemoryDatabase, ExecDmlCountsChangesAndReportsSqliteText) {
  EXPECT_EQ(db_.execDML("create table t(a);"), 0);
  // The result is 1, not 2: SQLite's change count covers only the last insert, update or delete
  // that finished, not the whole batch.
  EXPECT_EQ(db_.execDML("insert into t values (1); insert into t values (2);"), 1);
  EXPECT_EQ(db_.execDML("update t set a = a + 1;"), 2);
  EXPECT_EQ(FailureOf([&] { db_.execDML("selec 1;"); }),
            (Failure{SQLITE_ERROR, "SQLITE_ERROR[1]: near \"selec\": syntax error"}));
  EXPECT_EQ(FailureOf([&] { db_.execDML("insert into nope values (1);"); }),
            (Failure{SQLITE_ERROR, "SQLITE_ERROR[1]: no such table: nope"}));
}

TEST_F(MemoryDatabase, CompileFailureCarriesNoSqliteText) {
  // The text stops after the colon and space. Unlike execDML above, a failure to compile reports
  // only the code, so the message doesn't say what was wrong with the SQL.
  const Failure compile{SQLITE_ERROR, "SQLITE_ERROR[1]: "};
  EXPECT_EQ(FailureOf([&] { db_.execQuery("selec 1;"); }), compile);
  EXPECT_EQ(FailureOf([&] { db_.compileStatement("select * from nope;"); }), compile);
}

TEST_F(MemoryDatabase, ExecScalarReadsTheFirstValue) {
  db_.execDML("create table t(a); insert into t values (12); insert into t values (30);");
  // 12 + 30 gives 42; the second column is ignored.
  EXPECT_EQ(db_.execScalar("select sum(a), 5 from t;"), 42);
  // An aggregate over no rows still returns one row, whose NULL reads as 0. The plain select below
  // returns no row at all, and that is a failure.
  EXPECT_EQ(db_.execScalar("select max(a) from t where a > 100;"), 0);  // NULL
  EXPECT_EQ(FailureOf([&] { db_.execScalar("select a from t where a > 100;"); }),
            WrapperFailure("Invalid scalar query"));
}

TEST_F(MemoryDatabase, LastRowIdIsTheInsertedRow) {
  db_.execDML("create table t(a);");
  // Above 2^32, so a row id cut to 32 bits would come back as 705032704.
  db_.execDML("insert into t(rowid, a) values (5000000000, 1);");
  EXPECT_EQ(db_.lastRowId(), 5000000000LL);
}

TEST(DatabaseTest, EveryOperationNeedsTheConnection) {
  CppSQLite3DB db;
  // Kept as callables so that each one runs alone inside FailureOf, on an object that was never
  // opened.
  const std::function<void()> operations[] = {
      [&] { db.execDML("select 1;"); },         [&] { db.execQuery("select 1;"); },
      [&] { db.execScalar("select 1;"); },      [&] { db.tableExists("t"); },
      [&] { db.compileStatement("select 1;"); }, [&] { db.getTable("select 1;"); },
      [&] { db.lastRowId(); },
  };
  for (const auto& operation : operations)
    EXPECT_EQ(FailureOf(operation), WrapperFailure("Database not open"));
  db.open(":memory:");
  db.close();
  EXPECT_EQ(FailureOf([&] { db.execDML("select 1;"); }), WrapperFailure("Database not open"));
}

TEST(DatabaseTest, UnopenablePathThrowsSqliteCodeAndText) {
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  ASSERT_GT(n, 0u);
  std::string path;
  for (DWORD i = 0; i < n; ++i) path += static_cast<char>(temp[i]);  // ASCII under the prefix
  // SQLite creates a missing database file but not missing folders, so this open must fail.
  // GetTempPathW ends its result with a backslash, which lets the name be appended directly.
  path += "bw-no-such-folder\\deeper\\file.db";
  CppSQLite3DB db;
  EXPECT_EQ(FailureOf([&] { db.open(path.c_str()); }),
            (Failure{SQLITE_CANTOPEN, "SQLITE_CANTOPEN[14]: unable to open database file"}));
  // SQLite's handle stays until close; afterwards the object has no connection.
  db.close();
  EXPECT_EQ(FailureOf([&] { db.execDML("select 1;"); }), WrapperFailure("Database not open"));
}

TEST(DatabaseTest, FailedOpenHandleIsReleasedByTheDestructor) {
  // No close is called here: SQLite hands out a handle even when open fails, and each round leaves
  // it to the destructor.
  for (int i = 0; i < 3; ++i) {
    CppSQLite3DB db;
    EXPECT_EQ(FailureOf([&] { db.open("Z:\\bw-no-such-folder\\x\\file.db"); }).code,
              SQLITE_CANTOPEN);
  }
}

}  // namespace
}  // namespace wrapper_test

}  // namespace storage

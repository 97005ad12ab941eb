/*
 * Exercises CppSQLite3Statement: SQL compiled once, then bound and run several times. execDML
 * leaves the statement ready for new values and keeps the old ones, while after execQuery the test
 * calls reset before it binds again. Parameters count from 1, but the columns of the resulting
 * queries count from 0. All tests share the table k, whose text primary key provides the
 * constraint failure.
 */
#include <functional>
#include <vector>

#include "tests/storage/sqlite_wrapper/wrapper_test_support.h"

namespace storage {

namespace wrapper_test {
namespace {

class StatementTest : public MemoryDatabase {
 protected:
  void SetUp() override {
    MemoryDatabase::SetUp();
    db_.execDML("create table k(id text primary key, data blob, n integer, x real);");
  }
  // Asks the database through a query of its own, independent of the statement under test.
  int Count() { return db_.execScalar("select count(*) from k;"); }
};

TEST_F(StatementTest, RunsAgainAfterAConstraintFailure) {
  CppSQLite3Statement insert = db_.compileStatement("insert into k(id) values (?);");
  insert.bind(1, "a");
  EXPECT_EQ(insert.execDML(), 1);
  // The failure's code is the constraint's, taken from the reset, not the step's generic one.
  const Failure duplicate{SQLITE_CONSTRAINT,
                          "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: k.id"};
  EXPECT_EQ(FailureOf([&] { insert.execDML(); }), duplicate);
  EXPECT_EQ(FailureOf([&] { insert.execDML(); }), duplicate);  // bindings kept
  // SQLite refuses to bind to a statement that has been stepped and not reset, so this works only
  // because execDML resets it even when it fails.
  insert.bind(1, "b");
  EXPECT_EQ(insert.execDML(), 1);
  EXPECT_EQ(Count(), 2);
}

TEST_F(StatementTest, BoundValuesReadBackUnchanged) {
  // Zeros at the start, inside and at the end would be lost if the blob were handled as a C
  // string, and 39 would suffer if it were pasted into SQL.
  const std::vector<unsigned char> blob = {0, 1, 39, 0, 255, 'x', 0};
  CppSQLite3Statement insert = db_.compileStatement("insert into k values (?, ?, ?, ?);");
  insert.bind(1, "it's");
  insert.bind(2, blob.data(), static_cast<int>(blob.size()));
  insert.bind(3, -123456);
  // 0.25 is exact in binary, so it can be compared for equality later.
  insert.bind(4, 0.25);
  EXPECT_EQ(insert.execDML(), 1);
  // Only parameters 1 to 3 are set anew; the fourth still holds 0.25 from the first run.
  insert.bind(1, "null row");
  insert.bindNull(2);
  insert.bindNull(3);
  EXPECT_EQ(insert.execDML(), 1);

  CppSQLite3Query query = db_.execQuery("select * from k order by rowid;");
  int length = -1;
  const unsigned char* bytes = query.getBlobField("data", length);
  ASSERT_EQ(length, static_cast<int>(blob.size()));
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + length), blob);
  EXPECT_STREQ(query.fieldValue("id"), "it's");
  EXPECT_EQ(query.getIntField("n"), -123456);
  EXPECT_EQ(query.getFloatField("x"), 0.25);
  query.nextRow();
  // A NULL blob gives a null pointer and also sets the length, which held 7 from the row before.
  EXPECT_EQ(query.getBlobField("data", length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(query.getIntField("n", -1), -1);
}

TEST_F(StatementTest, QueryOfAStatementLeavesTheStatementReusable) {
  db_.execDML("insert into k(id, n) values ('a', 1); insert into k(id, n) values ('b', 2);");
  CppSQLite3Statement select = db_.compileStatement("select n from k where n >= ? order by n;");
  select.bind(1, 2);
  {
    // Lives in its own block so that the query is destroyed before the statement is reset and used
    // again.
    CppSQLite3Query query = select.execQuery();
    ASSERT_FALSE(query.eof());
    EXPECT_EQ(query.getIntField(0), 2);
  }
  // Needed before the next bind, because the statement was stepped by the query above.
  select.reset();
  select.bind(1, 1);
  CppSQLite3Query query = select.execQuery();
  int sum = 0;
  for (; !query.eof(); query.nextRow()) sum += query.getIntField(0);
  // With the limit lowered to 1 both rows match, 1 + 2; had the old limit of 2 stayed, the sum
  // would be 2.
  EXPECT_EQ(sum, 3);
}

TEST_F(StatementTest, EmptyStatementRefusesWork) {
  CppSQLite3Statement statement;
  const Failure noStatement = WrapperFailure("Null Virtual Machine pointer");
  EXPECT_EQ(FailureOf([&] { statement.bind(1, 5); }), noStatement);
  // An empty statement lacks a connection as well, and execDML reports that first, whereas bind
  // reports the missing statement.
  EXPECT_EQ(FailureOf([&] { statement.execDML(); }), WrapperFailure("Database not open"));
  CppSQLite3Statement compiled = db_.compileStatement("insert into k(id) values ('m');");
  // The move has to bring the connection along with the statement, or execDML would still refuse.
  statement = std::move(compiled);
  EXPECT_EQ(statement.execDML(), 1);
  EXPECT_EQ(FailureOf([&] { compiled.bindNull(1); }), noStatement);
}

TEST_F(StatementTest, BindFailuresCarryTheirOwnTexts) {
  // There is one parameter, so index 5 is out of range for every overload.
  CppSQLite3Statement statement = db_.compileStatement("select ?;");
  const struct {
    const char* text;
    // The type of the second argument selects the overload: 1 binds an int, 1.0 a double. The text
    // after the code is the wrapper's own and tells which kind of bind failed.
    std::function<void()> bind;
  } cases[] = {
      {"Error binding string param", [&] { statement.bind(5, "x"); }},
      {"Error binding int param", [&] { statement.bind(5, 1); }},
      {"Error binding double param", [&] { statement.bind(5, 1.0); }},
      {"Error binding blob param",
       [&] { statement.bind(5, reinterpret_cast<const unsigned char*>("x"), 1); }},
      {"Error binding NULL param", [&] { statement.bindNull(5); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf(c.bind),
              (Failure{SQLITE_RANGE, std::string("SQLITE_RANGE[25]: ") + c.text}));
  }
}

}  // namespace
}  // namespace wrapper_test

}  // namespace storage

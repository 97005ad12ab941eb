/*
 * Exercises CppSQLite3Query, which walks a result forward only. execQuery already stands on the
 * first row, or at eof when there is none, and nextRow moves on from there. Fields are read by an
 * index from 0 or by name, and a wrong one is refused without harm to the query. A failed nextRow
 * or a move away leaves the object without a statement, and the calls tried after that are
 * refused.
 */
#include "tests/storage/sqlite_wrapper/wrapper_test_support.h"

namespace storage {

namespace wrapper_test {
namespace {

class QueryTest : public MemoryDatabase {
 protected:
  void SetUp() override {
    MemoryDatabase::SetUp();
    db_.execDML("create table t(id integer, name text, score real);");
  }
};

TEST_F(QueryTest, EmptyResultIsAtItsEndAtOnce) {
  CppSQLite3Query query = db_.execQuery("select id, name from t;");
  EXPECT_TRUE(query.eof());
  // The column count comes from the statement, so it is known even without a row.
  EXPECT_EQ(query.numFields(), 2);
}

TEST_F(QueryTest, ReadsRowsInOrderUntilEof) {
  db_.execDML("insert into t values (1, 'one', 1.5); insert into t values (2, 'two', 2.5);");
  CppSQLite3Query query = db_.execQuery("select id, name, score from t order by id;");
  std::string seen;
  // eof is tested before the first read and nextRow comes last, because the first row is already
  // loaded; calling nextRow first would skip it.
  while (!query.eof()) {
    seen += std::to_string(query.getIntField("id")) + query.fieldValue("name") + "/" +
            std::to_string(query.getFloatField(2)) + ";";
    query.nextRow();
  }
  // std::to_string prints a double with six decimals, hence 1.500000 for 1.5.
  EXPECT_EQ(seen, "1one/1.500000;2two/2.500000;");
}

TEST_F(QueryTest, NullFieldsGiveNullOrTheNullValue) {
  db_.execDML("insert into t values (NULL, NULL, NULL);");
  CppSQLite3Query query = db_.execQuery("select id, name, score from t;");
  ASSERT_FALSE(query.eof());
  EXPECT_EQ(query.fieldValue(0), nullptr);
  EXPECT_EQ(query.fieldValue("name"), nullptr);
  EXPECT_EQ(query.getIntField("id", 42), 42);
  // Without a second argument a NULL integer reads as 0, so only fieldIsNull or a chosen null
  // value can tell it from a stored zero.
  EXPECT_EQ(query.getIntField(0), 0);
  EXPECT_EQ(query.getFloatField("score", -1.5), -1.5);
  EXPECT_STREQ(query.getStringField("name", "none"), "none");
  EXPECT_TRUE(query.fieldIsNull("id"));
  // This is the type of the value in the current row; the column itself was declared as text.
  EXPECT_EQ(query.fieldDataType(1), SQLITE_NULL);
}

TEST_F(QueryTest, FieldNamesMatchExactlyAndTheFirstOfEqualNamesWins) {
  // Lookup respects case, although SQL itself does not for plain names: "Name" finds column 0,
  // "name" finds column 1, and column 2 can be reached only by its index.
  CppSQLite3Query query = db_.execQuery("select 1 as Name, 2 as name, 3 as name;");
  EXPECT_EQ(query.fieldIndex("Name"), 0);
  EXPECT_EQ(query.fieldIndex("name"), 1);
  EXPECT_STREQ(query.fieldValue("name"), "2");
  const Failure unknown = WrapperFailure("Invalid field name requested");
  EXPECT_EQ(FailureOf([&] { query.fieldValue("NAME"); }), unknown);
  EXPECT_EQ(FailureOf([&] { query.getIntField("nAme"); }), unknown);
  EXPECT_EQ(FailureOf([&] { query.fieldIndex(nullptr); }), unknown);
}

TEST_F(QueryTest, ColumnIndexesOutsideTheColumnsAreRefused) {
  CppSQLite3Query query = db_.execQuery("select 1, 2;");
  const Failure invalid = WrapperFailure("Invalid field index requested");
  // With two columns, 0 and 1 are valid; these are the nearest values on either side.
  for (int col : {-1, 2}) {
    SCOPED_TRACE(col);
    EXPECT_EQ(FailureOf([&] { query.fieldValue(col); }), invalid);
    EXPECT_EQ(FailureOf([&] { query.fieldName(col); }), invalid);
    EXPECT_EQ(FailureOf([&] { query.fieldDataType(col); }), invalid);
    int length = 0;
    EXPECT_EQ(FailureOf([&] { query.getBlobField(col, length); }), invalid);
  }
  // A refused index leaves the statement and its row in place.
  EXPECT_STREQ(query.fieldValue(1), "2");
}

// abs() of the smallest integer overflows: the first row reads, the second fails in nextRow.
TEST_F(QueryTest, RuntimeErrorOnALaterRowLeavesTheQueryWithoutStatement) {
  // The largest 64-bit integer is 9223372036854775807, so this value has no positive counterpart.
  // Ordering by rowid makes sure that the good row comes first.
  db_.execDML("insert into t(id) values (1); insert into t(id) values (-9223372036854775808);");
  CppSQLite3Query query = db_.execQuery("select abs(id) from t order by rowid;");
  ASSERT_FALSE(query.eof());
  EXPECT_STREQ(query.fieldValue(0), "1");
  EXPECT_EQ(FailureOf([&] { query.nextRow(); }),
            (Failure{SQLITE_ERROR, "SQLITE_ERROR[1]: integer overflow"}));
  // The failure has already ended the statement, so even eof throws; a loop that catches the error
  // of nextRow can't go on testing eof.
  const Failure noStatement = WrapperFailure("Null Virtual Machine pointer");
  EXPECT_EQ(FailureOf([&] { query.eof(); }), noStatement);
  EXPECT_EQ(FailureOf([&] { query.nextRow(); }), noStatement);
  EXPECT_EQ(FailureOf([&] { query.fieldValue(0); }), noStatement);
  // The connection is unharmed.
  EXPECT_EQ(db_.execDML("insert into t(id) values (3);"), 1);
}

TEST_F(QueryTest, MovedQueryKeepsItsRowAndTheSourceHasNoStatement) {
  db_.execDML("insert into t(id) values (7);");
  CppSQLite3Query first = db_.execQuery("select id from t;");
  CppSQLite3Query second;
  second = std::move(first);
  // Read without a nextRow: the current row came along with the statement.
  EXPECT_EQ(second.getIntField(0), 7);
  EXPECT_EQ(FailureOf([&] { first.eof(); }), WrapperFailure("Null Virtual Machine pointer"));
  // Assigning over a query that still holds a statement replaces it, and reads then come from the
  // new result.
  second = db_.execQuery("select 8;");
  EXPECT_EQ(second.getIntField(0), 8);
}

}  // namespace
}  // namespace wrapper_test

}  // namespace storage

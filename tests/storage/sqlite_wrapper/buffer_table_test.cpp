/*
 * Tests the wrapper's SQL text formatter, CppSQLite3Buffer, and CppSQLite3Table, which holds a
 * whole result and is read one selected row at a time. The table tests query two rows made in
 * SetUp, the second with a NULL and a number stored as text. Refused calls are compared by code
 * and text through FailureOf.
 */
#include "tests/storage/sqlite_wrapper/wrapper_test_support.h"

namespace storage {

namespace wrapper_test {
namespace {

// %Q adds the surrounding quotes itself and writes NULL for a null pointer, while %q only doubles
// inner quotes and leaves the outer ones to the format. Before the first format and after clear
// the buffer converts to a null pointer.
TEST(BufferTest, FormatsWithSqliteQuotingAndMayFormatAgain) {
  CppSQLite3Buffer buffer;
  EXPECT_EQ(static_cast<const char*>(buffer), nullptr);
  const char* first = buffer.format("insert into t values (%Q, %Q, %d, '%q');", "it's", nullptr,
                                    -7, "a'b");
  EXPECT_STREQ(first, "insert into t values ('it''s', NULL, -7, 'a''b');");
  EXPECT_EQ(static_cast<const char*>(buffer), first);
  buffer.format("%s", "again");
  EXPECT_STREQ(buffer, "again");
  buffer.clear();
  EXPECT_EQ(static_cast<const char*>(buffer), nullptr);
}

class TableTest : public MemoryDatabase {
 protected:
  void SetUp() override {
    // Must run first, because db_ is used right after it.
    MemoryDatabase::SetUp();
    db_.execDML(
        "create table t(a, b); insert into t values (1, 'x'); insert into t values (NULL, "
        "'2.5');");
  }
};

TEST_F(TableTest, ReadsEveryRowByIndexAndName) {
  // A new table stands on row 0, so the first reads need no setRow.
  CppSQLite3Table table = db_.getTable("select a, b from t order by rowid;");
  EXPECT_EQ(table.numRows(), 2);
  EXPECT_EQ(table.numFields(), 2);
  EXPECT_STREQ(table.fieldName(1), "b");
  EXPECT_EQ(table.getIntField("a"), 1);
  EXPECT_STREQ(table.fieldValue(1), "x");
  table.setRow(1);
  EXPECT_TRUE(table.fieldIsNull("a"));
  EXPECT_EQ(table.fieldValue(0), nullptr);
  // The second argument is what a NULL field yields; -3 can't be mistaken for a converted zero.
  EXPECT_EQ(table.getIntField(0, -3), -3);
  // The column holds the text '2.5', so the getter has to convert it.
  EXPECT_EQ(table.getFloatField("b"), 2.5);
  EXPECT_STREQ(table.getStringField("a", "none"), "none");
}

TEST_F(TableTest, RefusesRowsColumnsAndNamesItDoesNotHave) {
  CppSQLite3Table table = db_.getTable("select a, b from t;");
  // Two rows make 0 and 1 valid; -1 and 2 are the nearest values outside. The columns below have
  // the same limits.
  for (int row : {-1, 2})
    EXPECT_EQ(FailureOf([&] { table.setRow(row); }), WrapperFailure("Invalid row index requested"));
  for (int col : {-1, 2}) {
    EXPECT_EQ(FailureOf([&] { table.fieldValue(col); }),
              WrapperFailure("Invalid field index requested"));
    EXPECT_EQ(FailureOf([&] { table.fieldName(col); }),
              WrapperFailure("Invalid field index requested"));
  }
  // Names are compared with case: the column is called "a".
  EXPECT_EQ(FailureOf([&] { table.fieldValue("A"); }),
            WrapperFailure("Invalid field name requested"));
  // The move hands the results over, after which the source refuses calls just as a finalized
  // table does.
  CppSQLite3Table moved = std::move(table);
  EXPECT_EQ(moved.numRows(), 2);
  EXPECT_EQ(FailureOf([&] { table.numRows(); }), WrapperFailure("Null Results pointer"));
  moved.finalize();
  EXPECT_EQ(FailureOf([&] { moved.fieldValue(0); }), WrapperFailure("Null Results pointer"));
}

TEST_F(TableTest, FailureCarriesSqliteText) {
  EXPECT_EQ(FailureOf([&] { db_.getTable("select * from nope;"); }),
            (Failure{SQLITE_ERROR, "SQLITE_ERROR[1]: no such table: nope"}));
}

}  // namespace
}  // namespace wrapper_test

}  // namespace storage

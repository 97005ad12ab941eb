/*
 * Checks how CppSQLite3Exception joins a result code and a message into one text, NAME[code]:
 * message, and that every object keeps its own text. One test asks for the code names alone, two
 * build exceptions directly, and the last gets them from failing SQL run through execDML.
 */
#include <cstring>

#include "tests/storage/sqlite_wrapper/wrapper_test_support.h"

namespace storage {

namespace wrapper_test {
namespace {

TEST(ExceptionTest, CodeNames) {
  // The position in this array is the code, so the order matters: 26 names for the codes 0 to 25.
  const char* const sqliteNames[] = {
      "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL",  "SQLITE_PERM",
      "SQLITE_ABORT",    "SQLITE_BUSY",     "SQLITE_LOCKED",    "SQLITE_NOMEM",
      "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR",    "SQLITE_CORRUPT",
      "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",  "SQLITE_PROTOCOL",
      "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",    "SQLITE_CONSTRAINT",
      "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",     "SQLITE_AUTH",
      "SQLITE_FORMAT",   "SQLITE_RANGE"};
  for (int code = 0; code <= 25; ++code)
    EXPECT_STREQ(CppSQLite3Exception::errorCodeAsString(code), sqliteNames[code]) << code;
  // The unknown codes sit next to known ones to test the edges of each range. 2067 is an extended
  // SQLite code whose low byte is 19, SQLITE_CONSTRAINT; the name is not derived from that byte.
  const struct {
    int code;
    const char* name;
  } others[] = {{100, "SQLITE_ROW"},     {101, "SQLITE_DONE"},     {1000, "CPPSQLITE_ERROR"},
                {26, "UNKNOWN_ERROR"},   {-1, "UNKNOWN_ERROR"},    {99, "UNKNOWN_ERROR"},
                {102, "UNKNOWN_ERROR"},  {999, "UNKNOWN_ERROR"},   {2067, "UNKNOWN_ERROR"}};
  for (const auto& c : others)
    EXPECT_STREQ(CppSQLite3Exception::errorCodeAsString(c.code), c.name) << c.code;
}

TEST(ExceptionTest, TextNamesTheCodeAndCarriesTheMessage) {
  const CppSQLite3Exception withMessage(SQLITE_BUSY, "database is locked");
  EXPECT_EQ(withMessage.errorCode(), SQLITE_BUSY);
  EXPECT_STREQ(withMessage.errorMessage(), "SQLITE_BUSY[5]: database is locked");
  // An unknown code keeps its number in the text, and a null message leaves nothing after the
  // colon and space.
  const CppSQLite3Exception withoutMessage(77, nullptr, true);
  EXPECT_STREQ(withoutMessage.errorMessage(), "UNKNOWN_ERROR[77]: ");
}

TEST(ExceptionTest, CopyHasItsOwnText) {
  const CppSQLite3Exception original(CPPSQLITE_ERROR, "Database not open");
  const CppSQLite3Exception copy(original);
  EXPECT_EQ(copy.errorCode(), CPPSQLITE_ERROR);
  EXPECT_STREQ(copy.errorMessage(), original.errorMessage());
  // On two char pointers this compares addresses, not characters: equal text is required above,
  // separate storage here.
  EXPECT_NE(copy.errorMessage(), original.errorMessage());
  // 15 is the length of the name, so the bracketed number after it is left unchecked.
  EXPECT_EQ(std::strncmp(copy.errorMessage(), "CPPSQLITE_ERROR", 15), 0);
}

// SQLite's own error output is released by the exception; a released text reused by later
// allocations would show as a changed message.
TEST_F(MemoryDatabase, ErrorOutputOfExecSurvivesInTheText) {
  // Repeating gives released memory many chances to be reused, and the fatal check stops at the
  // first wrong text.
  for (int i = 0; i < 100; ++i) {
    const Failure failure = FailureOf([&] { db_.execDML("drop table nothing_here;"); });
    ASSERT_EQ(failure, (Failure{SQLITE_ERROR, "SQLITE_ERROR[1]: no such table: nothing_here"}));
  }
}

}  // namespace
}  // namespace wrapper_test

}  // namespace storage

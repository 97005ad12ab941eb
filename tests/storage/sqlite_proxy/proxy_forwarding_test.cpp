// The entries forward to the real library beside this program.
#include <gtest/gtest.h>

#include <cstdint>

#include "storage/sqlite_proxy/sqlite_proxy.h"

namespace storage {

namespace {

// Values whose halves differ, so that a lost high word or a double read as an integer shows.
constexpr sqlite3_int64 kWide = 0x7EDCBA9876543211LL;
// This too needs more than 32 bits: cut to its low word it would come back as 0x45678901, without
// the 0x123 above it.
constexpr sqlite3_int64 kRowId = 0x0000012345678901LL;
// One third has no exact binary form, so its fraction bits run to the end of the double and a
// detour through a float or an integer would alter it.
const double kThird = 1.0 / 3.0;

// Owns one in-memory database for the length of a test, so it is closed even when an ASSERT leaves
// the test early. The constructor uses EXPECT because a fatal gtest assertion returns from its
// function and can't be used in a constructor.
class Connection {
 public:
  Connection() { EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK); }
  ~Connection() { sqlite3_close(db_); }
  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// SQL functions whose values go through sqlite3_value_int64 / sqlite3_value_double.
void EchoInt64(sqlite3_context* context, int, sqlite3_value** values) {
  sqlite3_result_int64(context, sqlite3_value_int64(values[0]));
}
void EchoDouble(sqlite3_context* context, int, sqlite3_value** values) {
  sqlite3_result_double(context, sqlite3_value_double(values[0]));
}

TEST(ProxyForwarding, WideAndDoubleResultsPassUnchanged) {
  Connection db;
  ASSERT_EQ(sqlite3_exec(db.get(), "create table t(i integer, d real)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare(db.get(), "insert into t(rowid, i, d) values (?, ?, ?)", -1, &insert,
                            nullptr),
            SQLITE_OK);
  // Parameters count from 1, while the result columns read further down count from 0.
  ASSERT_EQ(sqlite3_bind_int64(insert, 1, kRowId), SQLITE_OK);
  ASSERT_EQ(sqlite3_bind_int64(insert, 2, kWide), SQLITE_OK);
  ASSERT_EQ(sqlite3_bind_double(insert, 3, kThird), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
  ASSERT_EQ(sqlite3_finalize(insert), SQLITE_OK);
  EXPECT_EQ(sqlite3_last_insert_rowid(db.get()), kRowId);

  // The argument count of 1 makes SQLite refuse calls with any other number, so the echo functions
  // may read values[0] unchecked.
  ASSERT_EQ(sqlite3_create_function(db.get(), "echo_int64", 1, SQLITE_UTF8, nullptr, EchoInt64,
                                    nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_create_function(db.get(), "echo_double", 1, SQLITE_UTF8, nullptr, EchoDouble,
                                    nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  ASSERT_EQ(sqlite3_prepare(db.get(), "select i, d, echo_int64(i), echo_double(d) from t", -1,
                            &select, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
  // Columns 0 and 1 test the column getters alone. Columns 2 and 3 hold the same values after a
  // trip through the echo functions, so a failure only there points to the value and result
  // entries.
  EXPECT_EQ(sqlite3_column_int64(select, 0), kWide);
  // Exact equality is right for this double: it is stored and read back, never computed with.
  EXPECT_EQ(sqlite3_column_double(select, 1), kThird);
  EXPECT_EQ(sqlite3_column_int64(select, 2), kWide);
  EXPECT_EQ(sqlite3_column_double(select, 3), kThird);
  EXPECT_EQ(sqlite3_step(select), SQLITE_DONE);
  sqlite3_finalize(select);
}

enum class Thrown { kNothing, kBaseOnly, kDerived };

template <typename F>
Thrown Classify(F f) {
  // Handlers are tried in order, so the base type comes last; placed first it would also take the
  // two specific failures and kDerived would never be returned. Other exception types pass through
  // and fail the test in gtest.
  try {
    f();
  } catch (const SqliteProxyLoadLibraryFailedException&) {
    return Thrown::kDerived;
  } catch (const SqliteProxyGetProcAddressFailedException&) {
    return Thrown::kDerived;
  } catch (const SqliteProxyException&) {
    return Thrown::kBaseOnly;
  }
  return Thrown::kNothing;
}

TEST(ProxyForwarding, VariadicEntriesThrowAlsoWhenLoaded) {
  // Loading first rules out a missing library as the cause of the exceptions expected below.
  ASSERT_GE(sqlite3_libversion_number(), 3000000);  // the library is loaded now
  char buffer[16] = "unchanged";
  EXPECT_EQ(Classify([] { sqlite3_mprintf("%d", 1); }), Thrown::kBaseOnly);
  EXPECT_EQ(Classify([&] { sqlite3_snprintf(sizeof(buffer), buffer, "%d", 1); }),
            Thrown::kBaseOnly);
  EXPECT_STREQ(buffer, "unchanged");
  // vmprintf is the one that formats.
  EXPECT_EQ(Classify([] { sqlite3_free(sqlite3_vmprintf("plain", nullptr)); }), Thrown::kNothing);
}

}  // namespace

}  // namespace storage

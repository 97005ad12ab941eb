// Shared pieces of the wrapper's tests: a connection to a fresh in-memory database and a way
// to look at the failure that an operation throws.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "storage/sqlite_wrapper/sqlite_wrapper.h"

namespace storage {

namespace wrapper_test {

struct Failure {
  int code;
  std::string text;
};

inline bool operator==(const Failure& a, const Failure& b) {
  return a.code == b.code && a.text == b.text;
}

inline std::ostream& operator<<(std::ostream& out, const Failure& f) {
  return out << f.code << " \"" << f.text << "\"";
}

// The code and text of the CppSQLite3Exception that f throws; code -1 when it throws none.
template <typename F>
Failure FailureOf(F f) {
  try {
    f();
  } catch (const CppSQLite3Exception& e) {
    return {e.errorCode(), e.errorMessage() ? e.errorMessage() : "(no text)"};
  }
  return {-1, "no exception"};
}

inline Failure WrapperFailure(const char* message) {
  return {CPPSQLITE_ERROR, std::string("CPPSQLITE_ERROR[1000]: ") + message};
}

class MemoryDatabase : public ::testing::Test {
 protected:
  void SetUp() override { db_.open(":memory:"); }
  CppSQLite3DB db_;
};

}  // namespace wrapper_test

}  // namespace storage

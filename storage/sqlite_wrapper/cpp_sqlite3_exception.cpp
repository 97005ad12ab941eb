/*
 * Builds the error text once, in the constructor, so that it outlives the connection and the
 * message it was made from. Each object owns its text: a copy formats a new one, and each
 * destructor releases just its own.
 */
#include "storage/sqlite_wrapper/cpp_sqlite3_exception.h"

#include "storage/sqlite_proxy/sqlite_proxy.h"
#include "storage/sqlite_wrapper/sqlite_text.h"

namespace storage {

namespace {

// Releases SQLite's error output however the formatting ends.
class MessageRelease {
 public:
  MessageRelease(const char* message, bool release) : message_(message), release_(release) {}
  ~MessageRelease() {
    if (release_) sqlite_text::ReleaseQuietly(const_cast<char*>(message_));
  }
  MessageRelease(const MessageRelease&) = delete;
  MessageRelease& operator=(const MessageRelease&) = delete;

 private:
  const char* message_;
  bool release_;
};

// Indexed by result code, so the order must follow SQLite's numbering from 0 without gaps:
// position 5 is SQLITE_BUSY.
const char* const kResultNames[] = {
    "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",
    "SQLITE_ABORT",    "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",
    "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR",   "SQLITE_CORRUPT",
    "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN", "SQLITE_PROTOCOL",
    "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
    "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",
    "SQLITE_FORMAT",   "SQLITE_RANGE",
};

}  // namespace

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const char* message, bool releaseMessage)
    : code_(errorCode), text_(nullptr) {
  // Declared ahead of the formatting, so the message is released only after it has been copied.
  // Code 5 with "database is locked" becomes "SQLITE_BUSY[5]: database is locked".
  MessageRelease release(message, releaseMessage);
  text_ = sqlite_text::Format("%s[%d]: %s", errorCodeAsString(errorCode), errorCode,
                              message ? message : "");
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other)
    : code_(other.code_), text_(nullptr) {
  // Sharing the pointer would release the text twice; a null text stays null.
  if (other.text_) text_ = sqlite_text::Format("%s", other.text_);
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite_text::ReleaseQuietly(text_); }

const char* CppSQLite3Exception::errorCodeAsString(int errorCode) {
  constexpr int kNamed = static_cast<int>(sizeof(kResultNames) / sizeof(kResultNames[0]));
  // The lower bound matters too, as a negative code would index before the table. Codes past
  // SQLITE_RANGE (25) go to the switch, where extended codes end as UNKNOWN_ERROR.
  if (errorCode >= 0 && errorCode < kNamed) return kResultNames[errorCode];
  switch (errorCode) {
    case SQLITE_ROW:
      return "SQLITE_ROW";
    case SQLITE_DONE:
      return "SQLITE_DONE";
    case CPPSQLITE_ERROR:
      return "CPPSQLITE_ERROR";
    default:
      return "UNKNOWN_ERROR";
  }
}

}  // namespace storage

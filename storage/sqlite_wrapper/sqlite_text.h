// Texts allocated by SQLite for the wrapper's own use. Internal to the wrapper.
#pragma once

namespace storage {

namespace sqlite_text {

// Formats through sqlite3_vmprintf: the proxy cannot forward sqlite3_mprintf's variable
// argument list. Null when SQLite cannot allocate the text.
char* Format(const char* format, ...);

// sqlite3_free for use where nothing may be thrown (destructors, clean-up): a failure of the
// proxy is swallowed.
void ReleaseQuietly(void* text) noexcept;

}  // namespace sqlite_text

}  // namespace storage

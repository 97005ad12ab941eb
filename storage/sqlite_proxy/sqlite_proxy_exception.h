// The proxy's own failures. The type alone tells what went wrong; the classes carry nothing
// else, so that throwing one can never fail in turn. Catch SqliteProxyException to take all.
#pragma once

namespace storage {

class SqliteProxyException {};

// "sqlite3.dll" is missing beside the component or could not be loaded.
class SqliteProxyLoadLibraryFailedException : public SqliteProxyException {};

// The loaded library lacks the entry that was called.
class SqliteProxyGetProcAddressFailedException : public SqliteProxyException {};

}  // namespace storage

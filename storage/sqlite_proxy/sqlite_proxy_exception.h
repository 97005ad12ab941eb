// The proxy's own failures. The type alone tells what went wrong; the classes carry nothing
// else, so that throwing one can never fail in turn. Catch SqliteProxyException to take all.
#pragma once

// The library's path could not be built, or a variadic entry was called.
class SqliteProxyException {};

// "sqlite3.dll" is missing beside the component or could not be loaded.
class SqliteProxyLoadLibraryFailedException : public SqliteProxyException {};

// The loaded library lacks the entry that was called.
class SqliteProxyGetProcAddressFailedException : public SqliteProxyException {};

// The database's file name: the shell gives the application-data folder in the ANSI code
// page, SQLite wants UTF-8.
#pragma once

#include <string>

namespace storage {

bool AnsiToUtf8(const char* text, std::string* out);

}  // namespace storage

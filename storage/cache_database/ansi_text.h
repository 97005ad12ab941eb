// The database's file name: the shell gives the application-data folder in the ANSI code
// page, SQLite wants UTF-8.
#pragma once

#include <string>

// The text in UTF-8, as SQLite expects file names; false when it cannot be converted.
bool AnsiToUtf8(const char* text, std::string* out);

// Texts of the string table with values in place of their "%u" and "%s" specifiers ("%u of %u",
// "Version %s"), filled without printf: a translated text is never used as a format, so a
// stray specifier in it can read nothing that was not given. Any thread.
#pragma once

#include <initializer_list>
#include <string>

namespace windows {

// Each "%u" or "%s", in order, takes the next value; a specifier past the last value is left
// out, "%%" gives "%", and any other "%" stays as it is. A null format gives "".
std::wstring ReplaceSpecifiers(const wchar_t* format, std::initializer_list<const wchar_t*> values);

}  // namespace windows

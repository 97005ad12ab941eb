// The text of a "Date" field: "Tue, 5 Mar 2024 14:07:09 +0100", with the local offset from
// UTC that is in force at that time.
#pragma once

#include <string>

namespace mail {

std::string FormatMimeDate(int year, int month, int day, int hour, int minute, int second);
std::string FormatMimeDateNow();

}  // namespace mail

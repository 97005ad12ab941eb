// The analysis of one mail file as the component does it for a selected mail: the text is
// split into header block and body, a ThunderbirdMail is filled from them (the "From" and
// "Subject" values as sender and subject, mail key -1), and the outcome becomes one JSON line.
#pragma once

#include <string>

namespace tools {

bool AnalyseMailText(const std::wstring& file, const std::string& text, std::string* line);

}  // namespace tools

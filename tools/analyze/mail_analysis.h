// The analysis of one mail file as the component does it for a selected mail: the text is
// split into header block and body, a ThunderbirdMail is filled from them (the "From" and
// "Subject" values as sender and subject, mail key -1), and the outcome becomes one JSON line.
#pragma once

#include <string>

#include "foundation/base/counted_ptr.h"
#include "mail/mail_item/thunderbird_mail.h"

namespace tools {

// A mail file's text as a filled ThunderbirdMail; on failure mail is null and error says why
// (a static text). The check program fills its mails the same way.
struct FilledMail {
  base::CountedPtr<mail::ThunderbirdMail> mail;
  const wchar_t* error = nullptr;
};
FilledMail FillMailFromText(const std::string& text);

bool AnalyseMailText(const std::wstring& file, const std::string& text, std::string* line);

}  // namespace tools

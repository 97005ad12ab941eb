/*
 * Turns the raw text of one mail into a filled ThunderbirdMail and writes what its link collection
 * holds as one JSON object. AnalyseMailText fills the mail first, then walks the domains and,
 * inside each, its links. A mail that cannot be filled still yields a complete object, with the
 * reason in place of the results. All parts write through the same JsonWriter, so the order of
 * calls is the order of members in the output.
 */
#include "tools/analyze/mail_analysis.h"

#include <cstring>

#include "foundation/base/counted_ptr.h"
#include "foundation/base/ref_string.h"
#include "foundation/base/ansi_text.h"
#include "mail/mail_item/header_value.h"
#include "mail/mail_item/thunderbird_mail.h"
#include "mail/mime/mime_char.h"
#include "tools/json_writer/json_writer.h"
#include "tools/analyze/mail_file.h"

namespace tools {

namespace {

void WriteNarrow(JsonWriter& json, const char* text) {
  // 8-bit mail text is read in the ANSI code page, as the component reads it.
  const base::RefStringW wide = base::WidenAnsiText(text, -1);
  json.String(wide.GetString(), static_cast<size_t>(wide.GetLength()));
}

void WriteLinks(JsonWriter& json, mail::LinkDomain* domain) {
  json.BeginArray();
  const mail::LinkEntry* entry = nullptr;
  // Success comes back as the return value and the link through entry; the walk ends on false or
  // on a null entry, so the body never sees null.
  for (bool more = domain->FirstLink(&entry); more && entry; more = domain->NextLink(&entry)) {
    json.BeginObject();
    json.Key("index");
    json.Int(entry->GetIndex());
    json.Key("target");
    json.String(entry->GetTarget());
    json.Key("text");
    json.String(entry->GetText());
    json.Key("count");
    json.Int(entry->GetCount());
    json.Key("flags");
    json.Int(entry->GetFlags());
    json.Key("marked");
    json.Bool(entry->IsMarked());
    json.EndObject();
  }
  json.EndArray();
}

void WriteDomains(JsonWriter& json, mail::LinkCollection* links) {
  json.BeginArray();
  // NextDomain takes no argument, so the position is kept by the collection: a second walk over
  // the same links inside this loop would disturb it.
  for (mail::LinkDomain* domain = links->FirstDomain(); domain; domain = links->NextDomain()) {
    json.BeginObject();
    json.Key("domain");
    json.String(domain->GetDomain());
    json.Key("host");
    json.String(domain->GetHost());
    json.Key("flags");
    json.Int(domain->GetFlags());
    json.Key("links");
    WriteLinks(json, domain);
    json.EndObject();
  }
  json.EndArray();
}

const wchar_t* FillFailure(bool hasHeaders, bool hasBody) {
  if (!hasHeaders) return L"the mail has no header block";
  if (!hasBody) return L"the mail has no body";
  return L"the mail has no text part";
}

}  // namespace

FilledMail FillMailFromText(const std::string& text) {
  // The header block is copied (it must end in a zero); the body is the rest of the text,
  // which ends in one already.
  const MailFileCut cut = FindMailFileCut(text);
  const std::string headers = text.substr(0, cut.header_end);
  // body_start is at most text.size(), so this is valid even without a body: it then points at the
  // terminating zero. It points into text and is not a copy.
  const char* body = text.c_str() + cut.body_start;
  // Both end at their first zero byte, as the mail's strings do in the component.
  const size_t headerLength = static_cast<size_t>(mail::MimeChar::FindByte(
      headers.data(), 0, static_cast<int32_t>(headers.size()), '\0'));
  const size_t bodyLength = static_cast<size_t>(mail::MimeChar::FindByte(
      body, 0, static_cast<int32_t>(text.size() - cut.body_start), '\0'));
  base::RefStringA sender;
  base::RefStringA subject;
  const bool hasSender = mail::FindHeaderValue(headers.c_str(), headerLength, "From", &sender);
  const bool hasSubject = mail::FindHeaderValue(headers.c_str(), headerLength, "Subject", &subject);

  FilledMail filled;
  filled.mail = base::CountedPtr<mail::ThunderbirdMail>::Adopt(new mail::ThunderbirdMail());
  // A header that was not found goes in as null, not as the text of the untouched sender or
  // subject string.
  if (!filled.mail->Fill(headers.c_str(), headerLength, body, bodyLength,
                         hasSender ? sender.GetString() : nullptr,
                         hasSubject ? subject.GetString() : nullptr, -1)) {
    filled.mail.Reset();
    // The text "From: a" has no empty line, so header_end and body_start are both 7, the size of
    // the text, and the body is reported missing. A text that opens with an empty line has
    // header_end 0 and is reported as having no header block.
    filled.error = FillFailure(!headers.empty(), cut.body_start < text.size());
  }
  return filled;
}

bool AnalyseMailText(const std::wstring& file, const std::string& text, std::string* line) {
  const FilledMail filled = FillMailFromText(text);
  JsonWriter json(line);
  json.BeginObject();
  json.Key("file");
  json.String(file.c_str(), file.size());
  json.Key("ok");
  json.Bool(static_cast<bool>(filled.mail));
  if (!filled.mail) {
    json.Key("error");
    json.String(filled.error);
    json.EndObject();
    return false;
  }
  mail::ThunderbirdMail* item = filled.mail.get();
  mail::LinkCollection* links = item->GetLinks();
  json.Key("message_id");
  WriteNarrow(json, item->GetMessageId());
  json.Key("html");
  json.Bool(item->IsHtml());
  json.Key("link_count");
  json.Int(links->GetLinkCount());
  json.Key("domain_count");
  json.Int(links->GetDomainCount());
  json.Key("marked_count");
  json.Int(links->GetMarkedCount());
  json.Key("domains");
  WriteDomains(json, links);
  json.EndObject();
  return true;
}

}  // namespace tools

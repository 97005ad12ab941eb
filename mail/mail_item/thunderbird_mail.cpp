#include "mail/mail_item/thunderbird_mail.h"

#include <cstring>
#include <utility>
#include <vector>

#include "foundation/base/ansi_text.h"
#include "mail/mail_item/header_value.h"
#include "mail/mime/mime_message.h"

namespace mail {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const char* text, size_t length, const char* prefix) {
  const size_t prefixLength = std::strlen(prefix);
  if (length < prefixLength) return false;
  for (size_t i = 0; i < prefixLength; ++i) {
    if (LowerAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

// Whether a "Content-Type" value names the media type text/html, whatever its parameters.
bool NamesHtml(const char* value, size_t length) {
  size_t end = 0;
  while (end < length && value[end] != ';') ++end;
  while (end > 0 && (value[end - 1] == ' ' || value[end - 1] == '\t')) --end;
  return end == 9 && StartsWithNoCase(value, end, "text/html");
}

// Any "Content-Type" field of the part (names and media types compared without regard to
// case) that begins with text/html.
bool PartDeclaresHtml(MimeBodyPart& part) {
  for (const MimeField& field : part.GetFields()) {
    const std::string& name = field.Name();
    if (name.size() != 12 || !StartsWithNoCase(name.data(), name.size(), "content-type")) continue;
    const std::string& value = field.Value();
    if (StartsWithNoCase(value.data(), value.size(), "text/html")) return true;
  }
  return false;
}

// At least one character other than the blanks and line breaks.
bool HasContent(const std::string& text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') return true;
  }
  return false;
}

}  // namespace

ThunderbirdMail::ThunderbirdMail() = default;

ThunderbirdMail::~ThunderbirdMail() = default;

bool ThunderbirdMail::ExtractBody(const char* headers, const char* body, base::RefStringA* bodyText) {
  if (!headers || !body || !bodyText) return false;
  bodyText->Empty();
  const size_t headerLength = std::strlen(headers);
  const size_t bodyLength = std::strlen(body);
  std::string text;
  text.reserve(headerLength + 4 + bodyLength);
  text.append(headers, headerLength).append("\r\n\r\n").append(body, bodyLength);

  MimeMessage message;
  message.Load(text.data(), static_cast<int32_t>(text.size()));  // a failed load just yields less
  std::vector<MimeBodyPart*> leaves;
  message.GetLeafParts(leaves);

  // The header block's own type is the same for every part: read it once.
  base::RefStringA topType;
  const bool topIsHtml = FindHeaderValue(headers, headerLength, "Content-Type", &topType) &&
                         NamesHtml(topType.GetString(), static_cast<size_t>(topType.GetLength()));

  bool html = false;
  bool chosen = false;
  for (MimeBodyPart* leaf : leaves) {
    if (PartDeclaresHtml(*leaf)) html = true;
    if (leaf->IsText()) {
      std::string content;
      leaf->GetText(content);
      const size_t zero = content.find('\0');
      if (zero != std::string::npos) content.resize(zero);
      chosen = true;
      // The first HTML part wins even when it is empty; otherwise the last part that has
      // content, so that an empty trailing part cannot hide the text before it.
      if (html || HasContent(content)) {
        bodyText->Assign(content.data(), static_cast<int>(content.size()));
      }
      if (html) break;
    }
    html = topIsHtml;
  }
  SetHtml(html);
  if (!chosen) bodyText->Empty();
  return chosen;
}

bool ThunderbirdMail::Fill(const char* headers, const char* body, const char* sender,
                           const char* subject, int32_t mailKey) {
  if (!headers || !*headers || !body || !*body) return false;
  const bool wasHtml = IsHtml();
  base::RefStringA bodyText;
  if (!ExtractBody(headers, body, &bodyText)) {
    SetHtml(wasHtml);
    return false;
  }

  const int headerLength = base::StringLengthA(headers, -1);
  base::RefStringA text;
  text.Preallocate(headerLength + 4 + bodyText.GetLength());
  text.Append(headers, headerLength);
  text.Append("\r\n\r\n", 4);
  text.AppendString(bodyText);
  SetText(std::move(text), static_cast<uint32_t>(headerLength));

  if (sender) SetSender(base::WidenAnsiText(sender, -1));
  if (subject) SetSubject(base::WidenAnsiText(subject, -1));
  body_text_ = bodyText;
  has_body_text_ = true;

  const base::RefStringW wideBody = base::WidenAnsiText(bodyText.GetString(), bodyText.GetLength());
  if (IsHtml()) {
    EvaluateHtmlLinks(wideBody.GetString());
  } else {
    ScanPlainText(wideBody.GetString());
  }

  // The same rule as the component's for a selected mail, over the same header block.
  SetMessageId(DeriveMessageId(GetText(), GetHeaderLength()).GetString());
  mail_key_ = mailKey;
  MarkLinks();
  return true;
}

}  // namespace mail

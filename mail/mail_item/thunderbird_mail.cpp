#include "mail/mail_item/thunderbird_mail.h"

#include <cstring>
#include <utility>
#include <vector>

#include "foundation/base/ansi_text.h"
#include "mail/mail_item/header_value.h"
#include "mail/mime/mime_char.h"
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
bool HasContent(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') return true;
  }
  return false;
}

// The header block, "\r\n\r\n" and the body in one block.
base::RefStringA JoinMail(const char* headers, size_t headerLength, const char* body,
                          size_t bodyLength) {
  base::RefStringA text;
  text.Preallocate(static_cast<int>(headerLength + 4 + bodyLength));
  text.Append(headers, static_cast<int>(headerLength));
  text.Append("\r\n\r\n", 4);
  text.Append(body, static_cast<int>(bodyLength));
  return text;
}

}  // namespace

ThunderbirdMail::ThunderbirdMail() = default;

ThunderbirdMail::~ThunderbirdMail() = default;

bool ThunderbirdMail::ExtractBody(const char* headers, const char* body, base::RefStringA* bodyText) {
  if (!headers || !body || !bodyText) return false;
  bodyText->Empty();
  const size_t headerLength = std::strlen(headers);
  const base::RefStringA text = JoinMail(headers, headerLength, body, std::strlen(body));
  return ChooseBody(text, headerLength, bodyText);
}

bool ThunderbirdMail::ChooseBody(const base::RefStringA& text, size_t headerLength,
                                 base::RefStringA* bodyText) {
  // The choice reads only the content fields of the parts, and decodes only the contents it
  // looks at; text stays unchanged while the message lives.
  MimeMessage message;
  message.SetContentFieldsOnly(true);
  message.SetDecodeOnRead(true);
  message.Load(text.GetString(), text.GetLength());  // a failed load just yields less
  std::vector<MimeBodyPart*> leaves;
  message.GetLeafParts(leaves);

  // The header block's own type is the same for every part: read it once.
  base::RefStringA topType;
  const bool topIsHtml = FindHeaderValue(text.GetString(), headerLength, "Content-Type", &topType) &&
                         NamesHtml(topType.GetString(), static_cast<size_t>(topType.GetLength()));

  // The first text part that is HTML wins even when it is empty: it declares HTML itself, or
  // it follows another part while the header block declares HTML. Its headers tell.
  size_t chosen = leaves.size();
  bool anyText = false;
  for (size_t k = 0; k < leaves.size() && chosen == leaves.size(); ++k) {
    if (!leaves[k]->IsText()) continue;
    anyText = true;
    if (PartDeclaresHtml(*leaves[k]) || (k > 0 && topIsHtml)) chosen = k;
  }
  // The text is looked at where the part keeps it; it is kept shared with the part's block
  // unless a zero byte cuts it.
  const auto take = [bodyText](MimeBodyPart& leaf, bool evenEmpty) {
    const base::RefStringA* content = leaf.GetContentText();
    const char* data = content ? content->GetString() : "";
    const size_t length = content ? static_cast<size_t>(content->GetLength()) : 0;
    const size_t used = static_cast<size_t>(
        MimeChar::FindByte(data, 0, static_cast<int32_t>(length), '\0'));
    if (!evenEmpty && !HasContent(data, used)) return false;
    if (content && used == length) {
      *bodyText = *content;
    } else {
      bodyText->Assign(data, static_cast<int>(used));
    }
    return true;
  };
  bool html;
  if (chosen < leaves.size()) {
    take(*leaves[chosen], true);
    html = true;
  } else {
    // Without HTML the last text part that has content, so that an empty trailing part
    // cannot hide the text before it.
    for (size_t k = leaves.size(); k-- > 0;) {
      if (leaves[k]->IsText() && take(*leaves[k], false)) break;
    }
    html = !leaves.empty() && topIsHtml;
  }
  SetHtml(html);
  if (!anyText) bodyText->Empty();
  return anyText;
}

bool ThunderbirdMail::Fill(const char* headers, const char* body, const char* sender,
                           const char* subject, int32_t mailKey) {
  if (!headers || !*headers || !body || !*body) return false;
  return Fill(headers, static_cast<size_t>(base::StringLengthA(headers, -1)), body,
              std::strlen(body), sender, subject, mailKey);
}

bool ThunderbirdMail::Fill(const char* headers, size_t headersLength, const char* body,
                           size_t bodyLength, const char* sender, const char* subject,
                           int32_t mailKey) {
  if (!headers || headersLength == 0 || !body || bodyLength == 0) return false;
  const bool wasHtml = IsHtml();
  const int headerLength = static_cast<int>(headersLength);
  base::RefStringA text = JoinMail(headers, headersLength, body, bodyLength);
  base::RefStringA bodyText;
  if (!ChooseBody(text, static_cast<size_t>(headerLength), &bodyText)) {
    SetHtml(wasHtml);
    return false;
  }

  // The mail's text is the header block, "\r\n\r\n" and the body text: written over the
  // joined block, which the parsed message no longer needs, when the body text fits in it.
  const int chosenLength = bodyText.GetLength();
  const int textLength = headerLength + 4 + chosenLength;
  // A block much larger than the text (a big attachment beside a short body) is not kept.
  if (textLength < text.GetCapacity() && text.GetCapacity() - textLength <= textLength + 4096) {
    char* chars = text.GetBuffer(textLength + 1);
    std::memcpy(chars + headerLength + 4, bodyText.GetString(), static_cast<size_t>(chosenLength));
    text.ReleaseBuffer(textLength);
  } else {
    text = base::RefStringA();
    text.Preallocate(textLength);
    text.Append(headers, headerLength);
    text.Append("\r\n\r\n", 4);
    text.AppendString(bodyText);
  }
  SetText(std::move(text), static_cast<uint32_t>(headerLength));

  if (sender) SetSender(base::WidenAnsiText(sender, -1));
  if (subject) SetSubject(base::WidenAnsiText(subject, -1));
  body_text_ = bodyText;
  has_body_text_ = true;

  // The body text holds no zero byte (the choice cut it at the first): its length is known.
  const base::RefStringW wideBody = base::WidenAnsiText(bodyText.GetString(), chosenLength);
  if (IsHtml()) {
    EvaluateHtmlLinks(wideBody.GetString(), wideBody.GetLength());
  } else {
    ScanPlainText(wideBody.GetString(), wideBody.GetLength());
  }

  // The same rule as the component's for a selected mail, over the same header block.
  SetMessageId(DeriveMessageId(GetText(), GetHeaderLength()).GetString());
  mail_key_ = mailKey;
  MarkLinks();
  return true;
}

}  // namespace mail

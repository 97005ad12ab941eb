/*
 * Reads one header field out of raw text, writes it back, and edits the parameters inside its
 * value. Load finds where the field ends, picks a coder by the field's name and keeps the decoded
 * value with its charset; GetText goes the opposite way from the same three members, and GetLength
 * and Store build on it. The parameter methods work on the decoded value: FindParameter gives
 * positions, which GetParameter copies from and SetParameter replaces.
 */
#include "mail/mime/mime_field.h"

#include <cstring>
#include <memory>
#include <utility>

#include "mail/mime/mime_char.h"
#include "mail/mime/mime_coder_registry.h"

namespace mail {

namespace {

int32_t FindCrLf(const char* text, int32_t length, int32_t from) {
  while (from + 1 < length) {
    // The limit of length - 1 leaves out a "\r" in the last byte, so text[i + 1] stays inside the
    // text.
    const int32_t i = MimeChar::FindByte(text, from, length - 1, '\r');
    if (i + 1 >= length) break;
    if (text[i + 1] == '\n') return i;
    from = i + 1;
  }
  return -1;
}

// Blanks between parameters; a folded value has its line breaks there too.
bool IsParameterBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A value without an encoded word's "=?" and without line breaks: decoding (and unfolding)
// leaves it as it is.
bool IsPlainValue(const char* value, int32_t length) {
  for (int32_t i = 0; i < length; ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') return false;
    if (c == '=' && i + 1 < length && value[i + 1] == '?') return false;
  }
  return true;
}

// The cast keeps bytes above 127 from comparing as negative, and so below a space, where char is
// signed.
bool EndsUnquotedValue(char c) {
  return static_cast<unsigned char>(c) <= ' ' || MimeChar::IsSpecial(c);
}

}  // namespace

MimeField::MimeField(std::string name, std::string value, std::string charset)
    : name_(std::move(name)), value_(std::move(value)), charset_(std::move(charset)) {}

void MimeField::Clear() {
  name_.clear();
  value_.clear();
  charset_.clear();
}

int32_t MimeField::Load(const char* text, int32_t length) { return Load(text, length, nullptr); }

// Returns the bytes used up to and including the final line break, the same count negated for a
// field that wanted turns down, or 0 at the end of the header or when the field is incomplete. The
// members are cleared first, so they stay empty in the last two cases.
int32_t MimeField::Load(const char* text, int32_t length, NameFilter wanted) {
  Clear();
  if (text == nullptr || length <= 0) return 0;
  int32_t pos = 0;
  while (pos < length && MimeChar::IsSpace(text[pos])) {
    if (text[pos] == '\r') return 0;  // the empty line that ends the header
    const int32_t lineEnd = FindCrLf(text, length, pos);
    if (lineEnd < 0) return 0;
    pos = lineEnd + 2;
  }
  if (pos >= length) return 0;

  int32_t lineEnd = pos;
  while (lineEnd < length && text[lineEnd] != '\r' && text[lineEnd] != '\n') ++lineEnd;
  // The colon is looked for in the first line only, so one in a continuation line or in the next
  // field does not count. Without a colon the name stays empty and the whole line is the value.
  const int32_t at = MimeChar::FindByte(text, pos, lineEnd, ':');
  int32_t valueStart = pos;
  std::string_view name;
  if (at < lineEnd) {
    name = std::string_view(text + pos, static_cast<size_t>(at - pos));
    valueStart = at + 1;
    while (valueStart < length && (text[valueStart] == ' ' || text[valueStart] == '\t')) {
      ++valueStart;
    }
  }

  // The value ends at the first line break that no space or tab continues.
  int32_t valueEnd = -1;
  // For "Subject: a\r\n b\r\nTo: x\r\n" the break at 10 is followed by a space and skipped; the
  // one at 14 ends the value, and Load returns 16. A value without a final line break gives 0.
  for (int32_t from = valueStart;;) {
    const int32_t crlf = FindCrLf(text, length, from);
    if (crlf < 0) return 0;
    if (crlf + 2 < length && (text[crlf + 2] == ' ' || text[crlf + 2] == '\t')) {
      from = crlf + 2;
      continue;
    }
    valueEnd = crlf;
    break;
  }

  // A field the caller does not want is only measured.
  if (wanted && !wanted(name)) return -(valueEnd + 2);
  // The shortcut saves creating a coder. It depends on the built-in coders, since a registered one
  // might change even a plain value.
  if (FieldCodersAreBuiltIn() && IsPlainValue(text + valueStart, valueEnd - valueStart)) {
    // The built-in coders give such a value back as it is, with no charset.
    value_.assign(text + valueStart, static_cast<size_t>(valueEnd - valueStart));
    charset_.clear();
  } else {
    // The view points into the text and has no terminating null, so a string is made for the
    // lookup.
    std::unique_ptr<MimeFieldCoder> coder = CreateFieldCoder(std::string(name).c_str());
    coder->SetInput(text + valueStart, valueEnd - valueStart, false);
    value_ = RunCoder(*coder);
    charset_ = coder->GetCharset();
  }
  name_.assign(name.data(), name.size());
  return valueEnd + 2;
}

std::string MimeField::GetText() const {
  std::unique_ptr<MimeFieldCoder> coder = CreateFieldCoder(name_.c_str());
  coder->SetCharset(charset_);
  coder->SetInput(value_.data(), static_cast<int32_t>(value_.size()), true);
  return name_ + ": " + RunCoder(*coder) + "\r\n";
}

int32_t MimeField::GetLength() const { return static_cast<int32_t>(GetText().size()); }

// Writes the whole field or nothing: a buffer that is too small gives 0. No terminating null is
// added.
int32_t MimeField::Store(char* buffer, int32_t size) const {
  const std::string text = GetText();
  if (buffer == nullptr || size < 0 || text.size() > static_cast<size_t>(size)) return 0;
  std::memcpy(buffer, text.data(), text.size());
  return static_cast<int32_t>(text.size());
}

// Sets start and end to the value's range in value_, without its quotes. In text/plain;
// charset="utf-8" the name matches at 12, "=" is at 19 and the range is 21 to 26. The search
// begins behind the first ";", so the main value cannot match.
bool MimeField::FindParameter(std::string_view name, size_t& start, size_t& end,
                              bool& quoted) const {
  const std::string_view v(value_);
  if (name.empty()) return false;
  size_t semicolon = v.find(';');
  while (semicolon != std::string_view::npos) {
    size_t p = semicolon + 1;
    while (p < v.size() && (IsParameterBlank(v[p]) || v[p] == ';')) ++p;
    size_t q = p + name.size();
    // The character behind the name must be white space or "=", otherwise "file" would match
    // "filename=".
    if (MimeChar::StartsWithNoCase(v.substr(p), name) && q < v.size() &&
        (MimeChar::IsSpace(v[q]) || v[q] == '=')) {
      while (q < v.size() && MimeChar::IsSpace(v[q])) ++q;
      if (q < v.size() && v[q] == '=') {
        ++q;
        if (q < v.size() && v[q] == '"') {
          quoted = true;
          start = q + 1;
          end = v.find('"', start);
          // An opening quote without a partner takes the rest of the value.
          if (end == std::string_view::npos) end = v.size();
        } else {
          quoted = false;
          start = q;
          end = q;
          while (end < v.size() && !EndsUnquotedValue(v[end])) ++end;
        }
        return true;
      }
    }
    // The blanks and ";" skipped above hold no other parameter: go on behind them.
    semicolon = v.find(';', p);
  }
  return false;
}

bool MimeField::GetParameter(std::string_view name, std::string& value) const {
  size_t start = 0;
  size_t end = 0;
  bool quoted = false;
  if (!FindParameter(name, start, end, quoted)) return false;
  value.assign(value_, start, end - start);
  return true;
}

void MimeField::SetParameter(const std::string& name, const std::string& value) {
  const bool hasQuotes = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  const std::string text = hasQuotes ? value : "\"" + value + "\"";
  size_t start = 0;
  size_t end = 0;
  bool quoted = false;
  if (FindParameter(name, start, end, quoted)) {
    // The range excludes the quotes but the new text brings its own, so the old ones are replaced
    // too: 21 to 26 becomes 20 to 27. An unclosed value has no closing quote to include.
    if (quoted) {
      --start;
      if (end < value_.size()) ++end;  // the closing quote
    }
    value_.replace(start, end - start, text);
    return;
  }
  value_ += "; ";
  value_ += name;
  value_ += "=";
  value_ += text;
}

// Cuts at the first ";" and drops the white space before it, so "text/plain ; charset=x" gives
// "text/plain".
void MimeField::GetValueWithoutParameters(std::string& value) const {
  size_t end = value_.find(';');
  if (end == std::string::npos) end = value_.size();
  while (end > 0 && MimeChar::IsSpace(value_[end - 1])) --end;
  value.assign(value_, 0, end);
}

}  // namespace mail

// One header field: its name as written, its value with encoded words decoded (folded lines
// keep their line breaks) and the charset of the value's first encoded word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mail {

class MimeField {
 public:
  MimeField() = default;
  MimeField(std::string name, std::string value, std::string charset = std::string());

  // Reads one field and its folded lines from the start of text (lines that begin with white
  // space before it are skipped). The bytes consumed up to and including the final "\r\n";
  // 0 at an empty line or when the field has no final "\r\n" within length.
  int32_t Load(const char* text, int32_t length);
  // The same, for a field whose name `wanted` accepts; any other field is skipped unread and
  // stays empty, and the bytes it takes are returned negated (never 0 then).
  using NameFilter = bool (*)(std::string_view name);
  int32_t Load(const char* text, int32_t length, NameFilter wanted);

  // The field as written: name, ": ", the value encoded by the field's coder, "\r\n".
  int32_t GetLength() const;
  // Writes the field only when all of it fits: the bytes written, else 0.
  int32_t Store(char* buffer, int32_t size) const;

  void Clear();

  std::string GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  std::string GetValue() const { return value_; }
  void SetValue(const std::string& value) { value_ = value; }
  std::string GetCharset() const { return charset_; }
  void SetCharset(const std::string& charset) { charset_ = charset; }

  // A parameter behind a ";" of the value (the blanks and line breaks of a folded value before
  // its name are skipped): a quoted value without its quotes, else up to the first space,
  // control character or special. False when the value has no such parameter.
  bool GetParameter(std::string_view name, std::string& value) const;
  // Replaces the parameter's value or appends "; name=value"; the value is put in double
  // quotes unless it has them already.
  void SetParameter(const std::string& name, const std::string& value);
  // The value up to its first ";", without the blanks before it.
  void GetValueWithoutParameters(std::string& value) const;

  // The name and the value themselves, valid until the field changes.
  const std::string& Name() const { return name_; }
  const std::string& Value() const { return value_; }

 private:
  friend class MimeHeader;
  std::string GetText() const;
  bool FindParameter(std::string_view name, size_t& start, size_t& end, bool& quoted) const;

  std::string name_;
  std::string value_;
  std::string charset_;
};

}  // namespace mail

// A small writer of one JSON value into a byte string: UTF-8 output, strings escaped as JSON
// requires, commas placed by the writer. Texts come in as UTF-16; an unpaired surrogate
// becomes U+FFFD (the analysis programs), or a \uXXXX escape of the unit where the reader must
// see exactly what was sent (the test host); either way the output stays valid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// What becomes of a UTF-16 unit that is not part of a well-formed pair.
enum class BadUtf16 { kReplace, kEscape };

class JsonWriter {
 public:
  explicit JsonWriter(std::string* out, BadUtf16 badUtf16 = BadUtf16::kReplace)
      : out_(out), bad_utf16_(badUtf16) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the current object.
  void Key(const char* name);

  void String(const wchar_t* text, size_t length);
  void String(const wchar_t* text);  // zero-terminated; null writes ""
  void Int(int64_t value);
  void Bool(bool value);
  void Null();
  // 8-bit text taken as Latin-1 (each byte one code point).
  void Latin1String(const char* text, size_t length);

 private:
  void BeforeValue();

  std::string* out_;
  BadUtf16 bad_utf16_;
  std::vector<bool> first_;  // per open container: no member written yet
  bool after_key_ = false;
};

// The UTF-8 form of UTF-16 text, JSON-escaped, without the quotes.
void AppendJsonEscaped(std::string* out, const wchar_t* text, size_t length,
                       BadUtf16 badUtf16 = BadUtf16::kReplace);

}  // namespace tools

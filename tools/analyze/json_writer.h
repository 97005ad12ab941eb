// A small writer of one JSON value into a byte string: UTF-8 output, strings escaped as JSON
// requires, commas placed by the writer. Texts come in as UTF-16; an unpaired surrogate
// becomes U+FFFD, so that the output is always valid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class JsonWriter {
 public:
  explicit JsonWriter(std::string* out) : out_(out) {}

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

 private:
  void BeforeValue();

  std::string* out_;
  std::vector<bool> first_;  // per open container: no member written yet
  bool after_key_ = false;
};

// The UTF-8 form of UTF-16 text, JSON-escaped, without the quotes.
void AppendJsonEscaped(std::string* out, const wchar_t* text, size_t length);

}  // namespace tools

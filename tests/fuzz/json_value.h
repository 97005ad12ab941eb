// A strict reader of one JSON text (RFC 8259) for the checks of the fuzz targets: the bytes
// must be valid UTF-8 (no overlong forms, no surrogate code points), escapes complete, and
// nothing may follow the value. Nesting is bounded so that hostile output cannot exhaust the
// stack. Strings are kept as code points with their escapes resolved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::u32string text;   // a string's value
  std::string number;    // a number as written
  std::vector<JsonValue> items;                               // an array
  std::vector<std::pair<std::u32string, JsonValue>> members;  // an object, in order

  // The member of that (ASCII) name; null when absent or not an object.
  const JsonValue* Find(const char* name) const;
};

// Deeper nesting than this is rejected: the analysis writes four levels.
constexpr int kMaxJsonDepth = 64;

// True and *value when text is exactly one valid JSON value (whitespace around it allowed);
// otherwise false and *error says why.
bool ParseJson(const std::string& text, JsonValue* value, std::string* error);

// Whether bytes are valid UTF-8.
bool IsValidUtf8(const std::string& bytes);

}  // namespace fuzz

/*
 * Parses JSON by recursive descent into a tree of values. ParseJson clears the result and starts a
 * Reader, whose Value method picks a branch by the first character; Array and Object call Value
 * again one level deeper. All methods share one position that only moves forward, and each leaves
 * it just behind what it accepted. The first error is written once and false is passed straight
 * up, so after a failure the tree may be partly filled and should not be used.
 */
#include "tests/fuzz/json_value.h"

#include <cstring>

#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

// Searches in written order, so the first of several members with the same name wins; the reader
// keeps duplicates. The pointer leads into this object and holds only while its members are
// unchanged.
const JsonValue* JsonValue::Find(const char* name) const {
  if (kind != Kind::Object) return nullptr;
  const std::u32string wanted(name, name + std::strlen(name));
  for (const auto& member : members) {
    if (member.first == wanted) return &member.second;
  }
  return nullptr;
}

namespace {

class Reader {
 public:
  Reader(const std::string& text, std::string* error) : text_(text), error_(error) {}

  bool Document(JsonValue* value) {
    SkipSpace();
    if (!Value(value, 0)) return false;
    SkipSpace();
    return pos_ == text_.size() || Error("text behind the value");
  }

 private:
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(text_.data()); }

  // Returns false so that a caller can report and give up in one return statement.
  bool Error(const char* what) {
    *error_ = std::string(what) + " at byte " + std::to_string(pos_);
    return false;
  }

  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  bool Literal(const char* word) {
    const size_t n = std::strlen(word);
    // compare stops at the end of the text, so a cut-off "tru" is simply unequal. In "truex" the
    // word matches, and the "x" is left for the caller to refuse.
    if (text_.compare(pos_, n, word) != 0) return Error("unknown literal");
    pos_ += n;
    return true;
  }

  bool Value(JsonValue* value, int depth) {
    // The outermost value has depth 0, so 65 arrays may be nested if the innermost is empty; a
    // value inside that one would have depth 65 and fails.
    if (depth > kMaxJsonDepth) return Error("nesting too deep");
    if (pos_ >= text_.size()) return Error("value missing");
    switch (text_[pos_]) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value->kind = JsonValue::Kind::String; return String(&value->text);
      case 't': value->kind = JsonValue::Kind::Bool; value->boolean = true; return Literal("true");
      // The flag keeps its default of false, which is right because the reader is handed a fresh
      // value each time.
      case 'f': value->kind = JsonValue::Kind::Bool; return Literal("false");
      case 'n': value->kind = JsonValue::Kind::Null; return Literal("null");
      // Any other character lands here, so a stray letter is reported as a bad number.
      default: value->kind = JsonValue::Kind::Number; return Number(&value->number);
    }
  }

  bool Digits() {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool Number(std::string* out) {
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    // A leading zero must stand alone: of "01" only the "0" is taken, and the "1" then fails in
    // the caller as unexpected text.
    if (pos_ < text_.size() && text_[pos_] == '0') {
      ++pos_;
    } else if (!Digits()) {
      return Error("bad number");
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (!Digits()) return Error("bad fraction");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!Digits()) return Error("bad exponent");
    }
    *out = text_.substr(start, pos_ - start);
    return true;
  }

  // Starts behind the "u" and shifts in four bits per digit: "00e9" runs through 0, 0, 0xE and
  // 0xE9.
  bool Hex4(uint32_t* code) {
    if (pos_ + 4 > text_.size()) return Error("short \\u escape");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
      else return Error("bad \\u escape");
    }
    *code = v;
    return true;
  }

  // The position must be on the opening quote, which is skipped unchecked; Value and Object test
  // for it first.
  bool String(std::u32string* out) {
    ++pos_;  // the opening quote
    out->clear();
    while (true) {
      if (pos_ >= text_.size()) return Error("unterminated string");
      const uint8_t c = static_cast<uint8_t>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return Error("control character in string");
      if (c != '\\') {
        uint32_t code;
        // Passing false refuses raw surrogates; they can be written only as a pair of escapes.
        const size_t length = DecodeUtf8(Bytes() + pos_, text_.size() - pos_, false, &code);
        if (length == 0) return Error("invalid UTF-8");
        out->push_back(static_cast<char32_t>(code));
        pos_ += length;
        continue;
      }
      if (++pos_ >= text_.size()) return Error("unterminated escape");
      const char e = text_[pos_++];
      switch (e) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case '/': out->push_back('/'); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'u': {
          uint32_t code;
          if (!Hex4(&code)) return false;
          if (code >= 0xDC00 && code <= 0xDFFF) return Error("unpaired low surrogate escape");
          if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low;
            if (text_.compare(pos_, 2, "\\u") != 0) return Error("unpaired high surrogate escape");
            pos_ += 2;
            if (!Hex4(&low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Error("unpaired high surrogate escape");
            // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, one code point for
            // the two escapes.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          out->push_back(static_cast<char32_t>(code));
          break;
        }
        default: return Error("unknown escape");
      }
    }
  }

  bool Array(JsonValue* value, int depth) {
    value->kind = JsonValue::Kind::Array;
    ++pos_;
    SkipSpace();
    // The empty array is settled before the loop, so behind a comma a value is required and "[1,]"
    // fails.
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      // The element is added first and filled in place. Its address stays good during the nested
      // call, which grows only the lists inside that element.
      value->items.emplace_back();
      SkipSpace();
      if (!Value(&value->items.back(), depth + 1)) return false;
      SkipSpace();
      if (pos_ >= text_.size()) return Error("unterminated array");
      if (text_[pos_] == ']') {
        ++pos_;
        return true;
      }
      if (text_[pos_++] != ',') return Error("',' or ']' expected");
    }
  }

  bool Object(JsonValue* value, int depth) {
    value->kind = JsonValue::Kind::Object;
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return Error("member name expected");
      value->members.emplace_back();
      // The name is read straight into the new pair, with the same escape and UTF-8 rules as a
      // string value.
      if (!String(&value->members.back().first)) return false;
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_++] != ':') return Error("':' expected");
      SkipSpace();
      if (!Value(&value->members.back().second, depth + 1)) return false;
      SkipSpace();
      if (pos_ >= text_.size()) return Error("unterminated object");
      if (text_[pos_] == '}') {
        ++pos_;
        return true;
      }
      if (text_[pos_++] != ',') return Error("',' or '}' expected");
    }
  }

  const std::string& text_;
  std::string* error_;
  // Never passes the end of the text, which the compare calls rely on, as they throw for a start
  // beyond it.
  size_t pos_ = 0;
};

}  // namespace

bool ParseJson(const std::string& text, JsonValue* value, std::string* error) {
  *value = JsonValue();
  return Reader(text, error).Document(value);
}

// Empty input is valid, and an encoded surrogate such as ED A0 80 is not.
bool IsValidUtf8(const std::string& bytes) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  uint32_t code;
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t length = DecodeUtf8(data + pos, bytes.size() - pos, false, &code);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

}  // namespace fuzz

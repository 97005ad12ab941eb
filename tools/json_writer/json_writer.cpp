#include "tools/json_writer/json_writer.h"

#include <algorithm>
#include <type_traits>

namespace tools {

namespace {

uint32_t CodeUnit(wchar_t c) { return static_cast<std::make_unsigned_t<wchar_t>>(c); }

// Output is gathered in a small block and appended in runs.
class RunBuffer {
 public:
  explicit RunBuffer(std::string* out) : out_(out) {}
  ~RunBuffer() { Flush(); }
  // Room for the longest piece (an escape or a four-byte sequence).
  void Make() {
    if (used_ > sizeof block_ - 8) Flush();
  }
  void Put(char c) { block_[used_++] = c; }
  // Bytes that fit before the block must be flushed.
  size_t Room() const { return sizeof block_ - used_; }
  // Puts the units of text[i, end) up to the first that is not plain (end at most Room()
  // behind i); the position reached. The block is written through a local pointer: a char
  // store could otherwise change used_ for all the compiler knows.
  template <typename IsPlain>
  size_t PutWhile(const wchar_t* text, size_t i, size_t end, IsPlain isPlain) {
    char* at = block_ + used_;
    while (i < end && isPlain(text[i])) *at++ = static_cast<char>(text[i++]);
    used_ = static_cast<size_t>(at - block_);
    return i;
  }
  void Put(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) block_[used_++] = text[i];
  }
  void Flush() {
    out_->append(block_, used_);
    used_ = 0;
  }

 private:
  std::string* out_;
  char block_[512];
  size_t used_ = 0;
};

void AppendUtf8(RunBuffer& out, uint32_t code) {
  if (code < 0x80) {
    out.Put(static_cast<char>(code));
  } else if (code < 0x800) {
    out.Put(static_cast<char>(0xC0 | (code >> 6)));
    out.Put(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.Put(static_cast<char>(0xE0 | (code >> 12)));
    out.Put(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.Put(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.Put(static_cast<char>(0xF0 | (code >> 18)));
    out.Put(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.Put(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.Put(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A unit that stands for itself in a JSON string.
bool IsPlainUnit(uint32_t code) { return code >= 0x20 && code < 0x80 && code != '"' && code != '\\'; }

// Writes the escape or UTF-8 form of the unit at text[i] (not a plain one), the block made
// ready for it; the units it took (two for a surrogate pair).
size_t PutEscaped(RunBuffer& run, const wchar_t* text, size_t i, size_t length,
                  BadUtf16 badUtf16) {
  static const char kHex[] = "0123456789abcdef";
  run.Make();
  // A unit above 0xFFFF (only where wchar_t is wider than UTF-16) is a whole code point.
  uint32_t code = CodeUnit(text[i]);
  switch (code) {
    case '"': run.Put("\\\"", 2); return 1;
    case '\\': run.Put("\\\\", 2); return 1;
    case '\b': run.Put("\\b", 2); return 1;
    case '\f': run.Put("\\f", 2); return 1;
    case '\n': run.Put("\\n", 2); return 1;
    case '\r': run.Put("\\r", 2); return 1;
    case '\t': run.Put("\\t", 2); return 1;
    default: break;
  }
  if (code < 0x20) {
    run.Put("\\u00", 4);
    run.Put(kHex[code >> 4]);
    run.Put(kHex[code & 0xF]);
    return 1;
  }
  if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length) {
    const uint32_t low = CodeUnit(text[i + 1]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      AppendUtf8(run, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
      return 2;
    }
  }
  if (code >= 0xD800 && code <= 0xDFFF && badUtf16 == BadUtf16::kEscape) {
    run.Put("\\u", 2);
    for (int shift = 12; shift >= 0; shift -= 4) run.Put(kHex[(code >> shift) & 0xF]);
    return 1;
  }
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
  AppendUtf8(run, code);
  return 1;
}

}  // namespace

void AppendJsonEscaped(std::string* out, const wchar_t* text, size_t length,
                       BadUtf16 badUtf16) {
  RunBuffer run(out);
  size_t i = 0;
  while (i < length) {
    // Plain units as far as the block holds them, without a check per unit.
    const size_t end = i + std::min(length - i, run.Room());
    i = run.PutWhile(text, i, end, [](wchar_t c) { return IsPlainUnit(CodeUnit(c)); });
    if (i == length) break;
    if (IsPlainUnit(CodeUnit(text[i]))) {
      run.Flush();  // the block is full
      continue;
    }
    i += PutEscaped(run, text, i, length, badUtf16);
  }
}

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_->push_back(',');
    first_.back() = false;
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_->push_back('{');
  first_.push_back(true);
}

void JsonWriter::EndObject() {
  out_->push_back('}');
  first_.pop_back();
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_->push_back('[');
  first_.push_back(true);
}

void JsonWriter::EndArray() {
  out_->push_back(']');
  first_.pop_back();
}

void JsonWriter::Key(const char* name) {
  BeforeValue();
  // Member names are our own ASCII words: '"', the name and '":' in one append.
  char text[64];
  size_t n = 0;
  text[n++] = '"';
  while (*name && n < sizeof text - 2) text[n++] = *name++;
  text[n++] = '"';
  text[n++] = ':';
  out_->append(text, n);
  if (*name) out_->insert(out_->size() - 2, name);  // a name longer than the block
  after_key_ = true;
}

void JsonWriter::String(const wchar_t* text, size_t length) {
  BeforeValue();
  out_->push_back('"');
  if (text) AppendJsonEscaped(out_, text, length, bad_utf16_);
  out_->push_back('"');
}

void JsonWriter::String(const wchar_t* text) {
  size_t length = 0;
  if (text) {
    while (text[length] != 0) ++length;
  }
  String(text, length);
}

void JsonWriter::Int(int64_t value) {
  BeforeValue();
  // The digits from the right, in a block of their own.
  char digits[24];
  size_t at = sizeof digits;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--at] = '-';
  out_->append(digits + at, sizeof digits - at);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_->append(value ? "true" : "false");
}

void JsonWriter::Null() {
  BeforeValue();
  out_->append("null");
}

void JsonWriter::Latin1String(const char* text, size_t length) {
  std::wstring wide;
  wide.reserve(length);
  for (size_t i = 0; i < length; ++i) wide.push_back(static_cast<unsigned char>(text[i]));
  String(wide.data(), wide.size());
}

}  // namespace tools

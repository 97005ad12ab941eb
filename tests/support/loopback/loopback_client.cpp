#include "tests/support/loopback/loopback_client.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "foundation/base/platform.h"

namespace loopback {
namespace {

std::string PathOf(const std::string& name, const char* suffix) {
  return StateDir() + name + suffix;
}

// Leaves moving the position to the caller, and *value untouched on failure. Each digit shifts the
// earlier ones up four bits: 00e9 runs through 0, 0, 14 and 14 * 16 + 9 = 233.
bool ParseHex4(const std::string& s, size_t at, unsigned* value) {
  if (at + 4 > s.size()) return false;
  unsigned v = 0;
  for (size_t i = at; i < at + 4; ++i) {
    char c = s[i];
    v <<= 4;
    if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
    else return false;
  }
  *value = v;
  return true;
}

void SkipBlanks(const std::string& s, size_t* at) {
  while (*at < s.size() && (s[*at] == ' ' || s[*at] == '\t' || s[*at] == '\r' || s[*at] == '\n'))
    ++*at;
}

// A JSON string starting at s[*at] == '"'; code points above 255 come back as '?' (the
// stand-ins write Latin-1 text only).
bool ParseString(const std::string& s, size_t* at, std::string* out) {
  if (*at >= s.size() || s[*at] != '"') return false;
  ++*at;
  out->clear();
  while (*at < s.size()) {
    char c = s[(*at)++];
    if (c == '"') return true;
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    if (*at >= s.size()) return false;
    char e = s[(*at)++];
    switch (e) {
      case '"': case '\\': case '/': out->push_back(e); break;
      case 'b': out->push_back('\b'); break;
      case 'f': out->push_back('\f'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'u': {
        unsigned v;
        if (!ParseHex4(s, *at, &v)) return false;
        *at += 4;
        out->push_back(v < 256 ? static_cast<char>(v) : '?');
        break;
      }
      default: return false;
    }
  }
  return false;
}

}  // namespace

std::string LogRecord::Get(const std::string& key) const {
  auto it = fields_.find(key);
  return it == fields_.end() ? std::string() : it->second;
}

bool LogRecord::Parse(const std::string& line) {
  fields_.clear();
  size_t at = 0;
  SkipBlanks(line, &at);
  if (at >= line.size() || line[at] != '{') return false;
  ++at;
  SkipBlanks(line, &at);
  if (at < line.size() && line[at] == '}') return true;
  // Each round reads one pair. A comma must be followed by another key, so {"a":1,} fails in
  // ParseString, and a line that ends after the comma leaves the loop and fails.
  while (at < line.size()) {
    std::string key, value;
    SkipBlanks(line, &at);
    if (!ParseString(line, &at, &key)) return false;
    SkipBlanks(line, &at);
    if (at >= line.size() || line[at] != ':') return false;
    ++at;
    SkipBlanks(line, &at);
    if (at < line.size() && line[at] == '"') {
      if (!ParseString(line, &at, &value)) return false;
    } else {
      // A bare value ends at the next comma or brace, which stays unread for the check after the
      // pair.
      size_t end = line.find_first_of(",}", at);
      if (end == std::string::npos) return false;
      value = line.substr(at, end - at);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      if (value.empty() || value[0] == '{' || value[0] == '[') return false;  // flat only
      at = end;
    }
    fields_[key] = value;
    SkipBlanks(line, &at);
    if (at >= line.size()) return false;
    if (line[at] == '}') return true;
    if (line[at] != ',') return false;
    ++at;
  }
  return false;
}

std::string StateDir() {
  std::string dir = BAITWARD_LOOPBACK_DIR;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

bool SetScript(const std::string& name, const std::string& json) {
  std::string path = PathOf(name, ".script.json");
  std::string temp = path + ".tmp";
  {
    // The scope closes the file before the rename, since Windows won't move a file this stream
    // still holds open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << json;
    if (!out) return false;
  }
#if BAITWARD_WINDOWS
  // Plain rename on Windows fails when the target exists, as an earlier script does.
  return MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return std::rename(temp.c_str(), path.c_str()) == 0;
#endif
}

void ClearScript(const std::string& name) {
  std::remove(PathOf(name, ".script.json").c_str());
}

void ClearLog(const std::string& name) {
  std::ofstream out(PathOf(name, ".log.jsonl"), std::ios::binary | std::ios::trunc);
}

std::vector<LogRecord> ReadLog(const std::string& name) {
  std::vector<LogRecord> records;
  std::ifstream in(PathOf(name, ".log.jsonl"), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    LogRecord record;
    // A failed Parse can leave the pairs read so far in the record, so only its result decides; a
    // half-written line is left out.
    if (record.Parse(line)) records.push_back(record);
  }
  return records;
}

std::string JsonString(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7e) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

}  // namespace loopback

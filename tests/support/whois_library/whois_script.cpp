/*
 * Turns script text into entries keyed by domain, going on after bad input. ParseScript cuts the
 * text into lines, ParseLine takes a line apart through ReadField, and each field after the action
 * sets one part of a new entry. The entry reaches the map only when its whole line could be read,
 * so a bad line changes nothing but the returned count. Lines are cut before escapes are undone,
 * so an escaped newline in a value does not end its line.
 */
#include "tests/support/whois_library/whois_script.h"

#include <cstring>

namespace whois_stand_in {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one field of [*pos, end) up to the next unescaped "|" into *out, leaving *pos behind
// the separator. False for a bad escape.
bool ReadField(const char** pos, const char* end, std::string* out) {
  out->clear();
  const char* p = *pos;
  while (p < end && *p != '|') {
    if (*p != '\\') {
      out->push_back(*p++);
      continue;
    }
    // A backslash at the very end has nothing to escape, so the field is refused.
    if (++p == end) return false;
    switch (*p) {
      case '\\': out->push_back('\\'); break;
      case '|': out->push_back('|'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'x': {
        // p stands on the "x", so that character and two digits must still be there.
        if (end - p < 3) return false;
        const int high = HexDigit(p[1]);
        const int low = HexDigit(p[2]);
        // A zero byte is refused because the texts are handed out as C strings and would end at
        // it.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
        // For \x4a this is 4 * 16 + 10 = 74, the letter J. p moves two here and one more after the
        // switch.
        out->push_back(static_cast<char>(high * 16 + low));
        p += 2;
        break;
      }
      default: return false;
    }
    ++p;
  }
  *pos = p < end ? p + 1 : p;
  return true;
}

bool ParseDelay(const std::string& text, uint32_t* delay) {
  // Six digits reach at most 999999, so value cannot overflow before the range check: 600000
  // passes and 600001 does not. Leading zeros count towards the six.
  if (text.empty() || text.size() > 6) return false;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > kMaxDelayMs) return false;
  *delay = value;
  return true;
}

// Maps a key to the entry's member through a table of member pointers. Null is not yet an error:
// ParseLine then tries "message" and "delay".
ScriptText* TextField(ScriptEntry* entry, const std::string& key) {
  struct Field {
    const char* key;
    ScriptText ScriptEntry::*member;
  };
  static const Field kFields[] = {
      {"domain", &ScriptEntry::domain},   {"name", &ScriptEntry::name},
      {"org", &ScriptEntry::organisation}, {"address", &ScriptEntry::address},
      {"part1", &ScriptEntry::part1},     {"part2", &ScriptEntry::part2},
      {"part3", &ScriptEntry::part3},     {"country", &ScriptEntry::country},
      {"raw", &ScriptEntry::raw},
  };
  for (const Field& field : kFields) {
    if (key == field.key) return &(entry->*field.member);
  }
  return nullptr;
}

// One line without its line end: true with *domain and *entry filled.
bool ParseLine(const char* p, const char* end, std::string* domain, ScriptEntry* entry) {
  std::string field;
  if (!ReadField(&p, end, &field) || field.empty()) return false;
  *domain = DomainKey(field.data(), field.size());
  if (!ReadField(&p, end, &field)) return false;
  if (field == "answer") {
    entry->action = ScriptAction::kAnswer;
  } else if (field == "null") {
    entry->action = ScriptAction::kNull;
  } else if (field == "throw") {
    entry->action = ScriptAction::kThrow;
  } else {
    return false;
  }
  // A single "|" at the end of a line is harmless, as p has then reached end. In "a|answer||block"
  // the empty field between the bars is neither a pair nor "block", so the line is refused.
  while (p < end) {
    if (!ReadField(&p, end, &field)) return false;
    // The first "=" splits the pair, so "raw=a=b" gives the value "a=b".
    const size_t equals = field.find('=');
    if (equals == std::string::npos) {
      if (field != "block") return false;
      entry->block = true;
      continue;
    }
    const std::string key = field.substr(0, equals);
    std::string value = field.substr(equals + 1);
    if (ScriptText* text = TextField(entry, key)) {
      // Set even for an empty value: "name=" makes GetName answer an empty string, while leaving
      // the key out makes it answer null.
      text->present = true;
      text->text = std::move(value);
    } else if (key == "message") {
      entry->message = std::move(value);
    } else if (key == "delay") {
      if (!ParseDelay(value, &entry->delayMs)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string DomainKey(const char* domain, size_t length) {
  std::string key(domain, length);
  for (char& c : key) {
    // Compares plain bytes, so the key does not depend on the locale and bytes outside A to Z stay
    // unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

int32_t ParseScript(const char* text, size_t length, ScriptMap* map) {
  int32_t skipped = 0;
  const char* p = text;
  const char* const end = text + length;
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (!lineEnd) lineEnd = end;
    const char* contentEnd = lineEnd;
    // Drops the carriage return of a Windows line end, which would otherwise become part of the
    // last field.
    if (contentEnd > p && contentEnd[-1] == '\r') --contentEnd;
    // "#" marks a comment in the first column only; after a leading space the line is parsed like
    // any other.
    if (contentEnd > p && *p != '#') {
      std::string domain;
      auto entry = std::make_shared<ScriptEntry>();
      if (ParseLine(p, contentEnd, &domain, entry.get())) {
        (*map)[domain] = std::move(entry);
      } else {
        ++skipped;
      }
    }
    p = lineEnd < end ? lineEnd + 1 : end;
  }
  return skipped;
}

}  // namespace whois_stand_in

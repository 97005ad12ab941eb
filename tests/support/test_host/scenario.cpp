/*
 * Turns scenario text into a list of checked commands. ParseScenario cuts the text into lines,
 * SplitScenarioLine cuts a line into words with the quotes removed, and ParseLine holds those
 * words against a table of rules before it appends a command. Mail files are read during the
 * parse, so a command that names one carries its contents with it. The first bad line ends the
 * parse, and its reason travels up through the reason strings to the caller's error.
 */
#include "tests/support/test_host/scenario.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/analyze/mail_file.h"

namespace test_host {

namespace {

// kText values are taken as they stand; CheckValue tests the other two kinds.
enum class Kind { kText, kNumber, kChoice };

struct KeyRule {
  const char* key;
  Kind kind;
  bool required;
  const char* choices;  // kChoice: blank-separated words
};

// The word members govern bare words, keys the key=value arguments. With max_words 0 the word kind
// is never consulted, because ParseLine refuses the word first.
struct CommandRule {
  const char* name;
  int min_words;
  int max_words;
  Kind word_kind;
  const char* word_choices;
  std::vector<KeyRule> keys;
};

// Built on the first call and kept for the whole run, so the rule pointers ParseLine takes into it
// stay valid. A new command needs an entry here to be accepted.
const std::vector<CommandRule>& Rules() {
  static const std::vector<CommandRule> rules = {
      {"profile", 0, 1, Kind::kChoice, "fresh kept",
       {{"language", Kind::kChoice, false, "en de"},
        {"display-always", Kind::kChoice, false, "0 1"}}},
      {"companions", 0, 0, Kind::kText, "", {{"without", Kind::kText, true, ""}}},
      {"windows", 0, 0, Kind::kText, "", {}},
      {"load", 0, 0, Kind::kText, "",
       {{"observer", Kind::kChoice, false, "on off"},
        {"contract", Kind::kChoice, false, "on off"}}},
      {"select", 0, 0, Kind::kText, "",
       {{"mail", Kind::kText, true, ""}, {"error", Kind::kNumber, false, ""}}},
      {"check", 0, 0, Kind::kText, "",
       {{"mail", Kind::kText, true, ""}, {"key", Kind::kNumber, false, ""},
        {"error", Kind::kNumber, false, ""}}},
      {"status", 0, 0, Kind::kText, "",
       {{"mail", Kind::kText, true, ""}, {"key", Kind::kNumber, false, ""},
        {"error", Kind::kNumber, false, ""}}},
      {"stop", 0, 0, Kind::kText, "", {}},
      {"empty-folder", 0, 0, Kind::kText, "", {}},
      {"statistics", 0, 0, Kind::kText, "", {}},
      {"settings", 0, 0, Kind::kText, "", {}},
      {"help", 0, 0, Kind::kText, "", {}},
      {"string", 0, 0, Kind::kText, "", {{"id", Kind::kNumber, true, ""}}},
      {"folder-count", 1, 1, Kind::kNumber, "", {}},
      {"answer", 1, 1, Kind::kChoice, "yes no ok cancel close", {}},
      {"report", 1, 1, Kind::kText, "", {{"domain", Kind::kText, false, ""}}},
      {"modal", 0, 0, Kind::kText, "",
       {{"press", Kind::kText, false, ""}, {"fire", Kind::kText, false, ""},
        {"text", Kind::kText, false, ""}, {"ms", Kind::kNumber, false, ""}}},
      {"post", 0, 0, Kind::kText, "",
       {{"id", Kind::kNumber, true, ""}, {"arg", Kind::kNumber, false, ""}}},
      {"wait", 0, 0, Kind::kText, "",
       {{"topic", Kind::kText, false, ""}, {"open", Kind::kText, false, ""},
        {"data", Kind::kText, false, ""}, {"ms", Kind::kNumber, false, ""}}},
      {"pump", 0, 0, Kind::kText, "", {{"ms", Kind::kNumber, true, ""}}},
      {"release", 0, 0, Kind::kText, "", {}},
  };
  return rules;
}

// Accepts what fits a signed or an unsigned 32-bit integer: "-1" and "4294967295" pass,
// "4294967296" does not. Eleven characters are enough for the longest, "-2147483648". The test of
// *end refuses trailing text such as "5ms".
bool IsNumber(const std::string& text) {
  if (text.empty() || text.size() > 11) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == 0 && value >= INT32_MIN && value <= UINT32_MAX;
}

bool InChoices(const std::string& word, const char* choices) {
  // Blanks around both sides make only whole words match: "o" is not found in " on off ". A word
  // with a blank inside is refused below, or "on off" would match as a pair.
  const std::string padded = std::string(" ") + choices + " ";
  return word.find(' ') == std::string::npos &&
         padded.find(" " + word + " ") != std::string::npos;
}

bool CheckValue(const std::string& what, const std::string& value, Kind kind,
                const char* choices, std::string* reason) {
  if (kind == Kind::kNumber && !IsNumber(value)) {
    *reason = what + " is no number: \"" + value + "\"";
    return false;
  }
  if (kind == Kind::kChoice && !InChoices(value, choices)) {
    *reason = what + " must be one of " + choices + ": \"" + value + "\"";
    return false;
  }
  return true;
}

std::wstring Widen(const std::string& text) {
  // Paths in scenarios are ASCII in practice; other bytes pass as Latin-1.
  std::wstring wide;
  // The unsigned char matters: a plain char from 0x80 up could be negative and would widen to a
  // wrong character.
  for (unsigned char c : text) wide.push_back(c);
  return wide;
}

// A leading slash or backslash, or a colon in second place as in "C:\mails\a.txt", keeps the
// scenario's folder from being put in front.
bool IsAbsolute(const std::string& path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() > 1 && path[1] == ':');
}

bool LoadMail(const std::string& path, const std::wstring& folder, ScenarioMail* mail,
              std::string* reason) {
  mail->path = IsAbsolute(path) ? Widen(path) : folder + Widen(path);
  std::string bytes;
  if (!tools::ReadMailFile(mail->path.c_str(), &bytes)) {
    *reason = "mail file cannot be read: \"" + path + "\"";
    return false;
  }
  // The limit covers headers and body together, as it is tested before the split.
  if (bytes.size() > kMaxMailBytes) {
    *reason = "mail file too large: \"" + path + "\"";
    return false;
  }
  tools::MailFileParts parts = tools::SplitMailText(bytes);
  mail->headers = std::move(parts.headers);
  mail->body = std::move(parts.body);
  mail->sender = HeaderField(mail->headers, "From");
  mail->subject = HeaderField(mail->headers, "Subject");
  return true;
}

bool ParseLine(const std::string& line, int number, const std::wstring& folder,
               std::vector<ScenarioCommand>* commands, std::string* reason) {
  std::vector<std::string> words;
  if (!SplitScenarioLine(line, &words, reason)) return false;
  // A blank line or one holding only a comment succeeds without adding a command.
  if (words.empty()) return true;
  const CommandRule* rule = nullptr;
  for (const CommandRule& candidate : Rules()) {
    if (words[0] == candidate.name) rule = &candidate;
  }
  if (!rule) {
    *reason = "unknown command \"" + words[0] + "\"";
    return false;
  }
  ScenarioCommand command;
  command.line = number;
  command.name = words[0];
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The first equals sign divides the word, so "data=a=b" gives key "data" and value "a=b".
    // Quotes are gone by now, so a quoted word with an equals sign is read as an argument too.
    const size_t equals = word.find('=');
    if (equals == std::string::npos) {
      if (static_cast<int>(command.words.size()) >= rule->max_words) {
        *reason = "unexpected word \"" + word + "\" for " + rule->name;
        return false;
      }
      if (!CheckValue("\"" + command.name + "\" argument", word, rule->word_kind,
                      rule->word_choices, reason))
        return false;
      command.words.push_back(word);
      continue;
    }
    const std::string key = word.substr(0, equals);
    const KeyRule* keyRule = nullptr;
    for (const KeyRule& candidate : rule->keys) {
      if (key == candidate.key) keyRule = &candidate;
    }
    if (!keyRule) {
      *reason = "unknown argument \"" + key + "\" for " + rule->name;
      return false;
    }
    if (command.values.count(key)) {
      *reason = "argument \"" + key + "\" given twice";
      return false;
    }
    const std::string value = word.substr(equals + 1);
    if (!CheckValue(key, value, keyRule->kind, keyRule->choices, reason)) return false;
    command.values[key] = value;
  }
  if (static_cast<int>(command.words.size()) < rule->min_words) {
    *reason = std::string(rule->name) + " needs an argument";
    return false;
  }
  // Tested after all words are read, so arguments may come in any order.
  for (const KeyRule& keyRule : rule->keys) {
    if (keyRule.required && !command.values.count(keyRule.key)) {
      *reason = std::string(rule->name) + " needs " + keyRule.key + "=";
      return false;
    }
  }
  // The two are equal when both are given or neither is, so this refuses both cases.
  if (command.name == "wait" && command.Has("topic") == command.Has("open")) {
    *reason = "wait needs either topic= or open=";
    return false;
  }
  if (command.name == "modal" && command.values.empty()) {
    *reason = "modal needs press=, fire= or ms=";
    return false;
  }
  // The file is read last, once the rest of the line has passed its checks.
  if (command.Has("mail")) {
    if (!LoadMail(command.values["mail"], folder, &command.mail, reason)) return false;
    command.has_mail = true;
  }
  commands->push_back(std::move(command));
  return true;
}

}  // namespace

std::string ScenarioCommand::Value(const std::string& key, const std::string& fallback) const {
  auto found = values.find(key);
  return found == values.end() ? fallback : found->second;
}

int64_t ScenarioCommand::Number(const std::string& key, int64_t fallback) const {
  auto found = values.find(key);
  // No error check is needed for number arguments, since IsNumber passed the text before it was
  // stored.
  return found == values.end() ? fallback : std::strtoll(found->second.c_str(), nullptr, 10);
}

bool SplitScenarioLine(const std::string& line, std::vector<std::string>* words,
                       std::string* reason) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A "#" starts a comment only where a word would begin; in "a#b" it is an ordinary character.
    if (c == '#') break;
    std::string word;
    bool quoted = false;
    // Quotes may open and close in mid-word and are dropped, so text="a b" becomes the one word
    // text=a b. A lone pair of quotes yields an empty word, which is kept. The blank that ends a
    // word is left for the outer loop to skip.
    for (; i < line.size(); ++i) {
      const char d = line[i];
      if (quoted) {
        // Inside quotes a backslash is dropped only before a quote or another backslash, so
        // "C:\mails" stays whole. A quoted path ending in a single backslash escapes its closing
        // quote and fails as unclosed; double that backslash. Outside quotes it is always literal.
        if (d == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word.push_back(line[++i]);
        } else if (d == '"') {
          quoted = false;
        } else {
          word.push_back(d);
        }
      } else if (d == '"') {
        quoted = true;
      } else if (d == ' ' || d == '\t' || d == '\r') {
        break;
      } else {
        word.push_back(d);
      }
    }
    if (quoted) {
      *reason = "unclosed quote";
      return false;
    }
    words->push_back(std::move(word));
  }
  return true;
}

std::string HeaderField(const std::string& headers, const std::string& name) {
  size_t start = 0;
  while (start < headers.size()) {
    size_t end = headers.find('\n', start);
    if (end == std::string::npos) end = headers.size();
    const std::string line = headers.substr(start, end - start);
    // The size test keeps the index in range, and the colon right after the name stops "From" from
    // matching "From-Extra:". Case is ignored.
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
      std::string value = line.substr(name.size() + 1);
      // Folded continuation lines belong to the field.
      size_t next = end + 1;
      while (next < headers.size() && (headers[next] == ' ' || headers[next] == '\t')) {
        size_t nextEnd = headers.find('\n', next);
        if (nextEnd == std::string::npos) nextEnd = headers.size();
        // The leading blank of the continuation stays and separates the parts: "Subject: Your\r\n
        // order" ends as "Your order" once carriage returns and leading blanks are removed.
        value += headers.substr(next, nextEnd - next);
        next = nextEnd + 1;
      }
      std::string trimmed;
      for (char c : value) {
        if (c != '\r') trimmed.push_back(c);
      }
      const size_t first = trimmed.find_first_not_of(" \t");
      return first == std::string::npos ? std::string() : trimmed.substr(first);
    }
    start = end + 1;
  }
  return std::string();
}

bool ParseScenario(const std::string& text, const std::wstring& folder,
                   std::vector<ScenarioCommand>* commands, ScenarioError* error) {
  // After a failure the list still holds the commands of the lines before the bad one, so use it
  // only when the result is true.
  commands->clear();
  if (text.size() > kMaxScenarioBytes) {
    *error = {0, "scenario file too large"};
    return false;
  }
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    ++number;
    const std::string line = text.substr(start, end - start);
    std::string reason;
    if (line.size() > kMaxScenarioLine) {
      reason = "line too long";
    } else if (!ParseLine(line, number, folder, commands, &reason)) {
      // A non-empty reason is what marks failure below, so a refused line must have one.
      if (reason.empty()) reason = "bad line";
    }
    if (!reason.empty()) {
      *error = {number, reason};
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace test_host

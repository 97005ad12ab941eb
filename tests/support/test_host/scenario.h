// A scenario of the test host: a text file, one command per line, "#" starting a comment,
// arguments as key=value words (a value in double quotes may hold blanks; \" and \\ inside)
// or bare words where a command takes them. ParseScenario reads and checks every line before
// anything runs: an unknown command or argument, a bad number or a mail file that cannot be
// read ends the parse with the line's number and the reason.
//
// Plain data, no threads; the parsed commands own their texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace test_host {

// A mail as the script side hands it over: the header block, the body, and sender and
// subject from the From and Subject fields.
struct ScenarioMail {
  std::wstring path;
  std::string headers;
  std::string body;
  std::string sender;
  std::string subject;
};

struct ScenarioCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> words;              // bare words, in order
  std::map<std::string, std::string> values;   // key=value arguments
  ScenarioMail mail;                           // filled when the command names mail=
  bool has_mail = false;

  // The value of key, or fallback when the line did not give it.
  std::string Value(const std::string& key, const std::string& fallback = "") const;
  // The integer value of key (checked by the parse), or fallback.
  int64_t Number(const std::string& key, int64_t fallback) const;
  bool Has(const std::string& key) const { return values.count(key) != 0; }
};

struct ScenarioError {
  int line = 0;  // 0: the file itself
  std::string reason;
};

// Longest scenario file and line read: a scenario is a short hand-written text.
inline constexpr size_t kMaxScenarioBytes = 1 << 20;
inline constexpr size_t kMaxScenarioLine = 8192;
// Longest mail file read: test mails are small; more is a wrong path.
inline constexpr size_t kMaxMailBytes = 16 << 20;

// Parses text; mail= paths are taken relative to folder (ending in a backslash or slash)
// unless absolute. False with *error set when any line is bad.
[[nodiscard]] bool ParseScenario(const std::string& text, const std::wstring& folder,
                                 std::vector<ScenarioCommand>* commands, ScenarioError* error);

// Splits one line into words; false (reason set) on an unclosed quote.
[[nodiscard]] bool SplitScenarioLine(const std::string& line, std::vector<std::string>* words,
                                     std::string* reason);

// The value of a header field in a header block (first occurrence, folded lines joined),
// "" when absent.
std::string HeaderField(const std::string& headers, const std::string& name);

}  // namespace test_host

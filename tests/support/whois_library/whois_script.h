// The stand-in WHOIS library's script: what Query answers for each domain. One line per domain,
// fields separated by "|":
//
//   domain|action[|key=value|flag]...
//
//   action  answer (a result object), null (NULL), throw (a std::runtime_error)
//   keys    domain= name= org= address= part1= part2= part3= country= raw=  the result's texts;
//           a key that is not given makes its getter answer NULL, except domain, which is
//           then the queried name. The owner is NULL unless one of name, org, address,
//           part1-3 or country is given; its address is NULL unless address or a part is.
//           message=  the text of the exception (action throw)
//           delay=MS  wait so long first (at most kMaxDelayMs)
//   flags   block     wait first until the test releases blocked queries
//
// Values may carry \\ \| \n \r \t and \xHH (never \x00). Blank lines and lines starting with
// "#" are ignored; a line that cannot be read (unknown action, key or escape, no domain, a bad
// number) is skipped and counted, never fatal. Domains match without regard to ASCII case; a
// later line for a domain replaces an earlier one. Parsing is linear in the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace whois_stand_in {

// Longer waits would only hide a hung test.
inline constexpr uint32_t kMaxDelayMs = 600000;
// A script file larger than this is refused whole: the stand-in never needs one.
inline constexpr size_t kMaxScriptFileBytes = 4 * 1024 * 1024;

struct ScriptText {
  bool present = false;
  std::string text;
  const char* Get() const { return present ? text.c_str() : nullptr; }
};

enum class ScriptAction { kAnswer, kNull, kThrow };

struct ScriptEntry {
  ScriptAction action = ScriptAction::kAnswer;
  ScriptText domain, name, organisation, address, part1, part2, part3, country, raw;
  std::string message = "WHOIS query failed";
  uint32_t delayMs = 0;
  bool block = false;

  bool HasAddress() const { return address.present || part1.present || part2.present || part3.present; }
  bool HasOwner() const { return name.present || organisation.present || country.present || HasAddress(); }
};

using ScriptMap = std::map<std::string, std::shared_ptr<const ScriptEntry>>;

// Lower-cases ASCII letters: the key of a domain in the script and in the counters.
std::string DomainKey(const char* domain, size_t length);

// Adds the lines of text [text, text + length) to map; the number of lines skipped.
int32_t ParseScript(const char* text, size_t length, ScriptMap* map);

}  // namespace whois_stand_in

// What a test program needs to drive a loopback stand-in (see loopback.py): write the script
// that chooses its answers, empty its request log and read the log back as records.
// The stand-ins keep their files in the build's state folder, which the build passes in as
// BAITWARD_LOOPBACK_DIR (a Windows path). One test at a time drives a stand-in (the CTest
// fixtures share a RESOURCE_LOCK), so nothing here locks.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace loopback {

// One logged request: the flat JSON object of one log line. Strings are decoded (each
// \u00XX escape gives the byte XX, so bodies and headers come back as the bytes sent);
// numbers, true, false and null keep their JSON text.
class LogRecord {
 public:
  bool Has(const std::string& key) const { return fields_.count(key) != 0; }
  // The value, or "" when the key is absent.
  std::string Get(const std::string& key) const;
  // A header by its lower-case name ("user-agent"), or "".
  std::string Header(const std::string& name) const { return Get("header:" + name); }
  const std::map<std::string, std::string>& Fields() const { return fields_; }

  // Parses one line; false for anything but a flat JSON object.
  bool Parse(const std::string& line);

 private:
  std::map<std::string, std::string> fields_;
};

// The state folder, with a trailing slash.
std::string StateDir();

// Replaces the script of the stand-in `name` with a JSON text (written whole, then renamed
// into place, so the stand-in never reads half a script). False when it cannot be written.
bool SetScript(const std::string& name, const std::string& json);
// Removes the script: the stand-in gives its default answers.
void ClearScript(const std::string& name);
// Empties the request log.
void ClearLog(const std::string& name);
// The records logged since the log was last emptied, oldest first.
std::vector<LogRecord> ReadLog(const std::string& name);

// A JSON string literal (quotes included) of raw bytes: each byte above 127 becomes \u00XX,
// as the stand-ins read bodies as Latin-1.
std::string JsonString(const std::string& bytes);

}  // namespace loopback

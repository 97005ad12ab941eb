// Finds a multipart delimiter ("\r\n--" and the boundary) in a part's text. The search runs
// in time linear in the text scanned, whatever the boundary's length or the text's near
// matches, so a hostile boundary cannot make parsing quadratic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mail {

class MimeDelimiter {
 public:
  explicit MimeDelimiter(const std::string& boundary);

  // The first position at or behind `from` where the delimiter starts within the first
  // `length` bytes of text; -1 when there is none.
  int32_t Find(const char* text, int32_t length, int32_t from) const;
  int32_t GetLength() const { return static_cast<int32_t>(pattern_.size()); }

 private:
  std::string pattern_;
  std::vector<int32_t> fallback_;  // longest proper border of each prefix of the pattern
};

}  // namespace mail

// Writes the text form of headers and parts into a caller's buffer. A piece is written whole
// or not at all; the first piece that does not fit ends the writing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace mail {

class MimeTextWriter {
 public:
  MimeTextWriter(char* buffer, int32_t size)
      : buffer_(buffer), size_(buffer != nullptr && size > 0 ? size : 0) {}

  bool Put(std::string_view text) {
    if (stopped_ || text.size() > static_cast<size_t>(size_ - used_)) {
      stopped_ = true;
      return false;
    }
    if (!text.empty()) std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += static_cast<int32_t>(text.size());
    return true;
  }

  int32_t GetWritten() const { return used_; }

 private:
  char* buffer_;
  int32_t size_;
  int32_t used_ = 0;
  bool stopped_ = false;
};

}  // namespace mail

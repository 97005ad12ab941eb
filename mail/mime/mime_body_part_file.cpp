// Body part contents read from and written to files.
#include <fstream>

#include "mail/mime/mime_body_part.h"

namespace mail {

namespace {

constexpr int32_t kBlockSize = 512;

}  // namespace

// The file is read to its end before any member changes, so a failed open or read leaves the part
// as it was. An empty file still sets the name but leaves no content.
bool MimeBodyPart::ReadFromFile(const char* path) {
  if (path == nullptr) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<char> bytes;
  char block[kBlockSize];
  // A short last block makes read fail, yet gcount tells how many bytes arrived: 1300 bytes come
  // as 512, 512 and 276.
  while (file.read(block, kBlockSize) || file.gcount() > 0) {
    bytes.insert(bytes.end(), block, block + file.gcount());
    if (file.eof()) break;
  }
  if (file.bad()) return false;
  DropWaiting();
  content_.Empty();
  content_length_ = 0;
  has_content_ = false;
  if (!bytes.empty()) {
    content_.Assign(bytes.data(), static_cast<int>(bytes.size()));
    content_length_ = static_cast<int32_t>(bytes.size());
    has_content_ = true;
  }
  const std::string fullPath(path);
  const size_t slash = fullPath.rfind('\\');
  SetName(slash == std::string::npos ? fullPath : fullPath.substr(slash + 1));
  return true;
}

bool MimeBodyPart::WriteToFile(const char* path) const {
  if (path == nullptr) return false;
  DecodeWaiting();
  if (!has_content_) return true;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  for (int32_t done = 0; done < content_length_ && file;) {
    const int32_t n = std::min(kBlockSize, content_length_ - done);
    file.write(content_.GetString() + done, n);
    done += n;
  }
  // Closing flushes the stream's buffer, so a failed write may show only now.
  file.close();
  return !file.fail();
}

}  // namespace mail

// Body part contents read from and written to files.
#include <fstream>

#include "mail/mime/mime_body_part.h"

namespace mail {

namespace {

constexpr int32_t kBlockSize = 512;

}  // namespace

bool MimeBodyPart::ReadFromFile(const char* path) {
  if (path == nullptr) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<char> bytes;
  char block[kBlockSize];
  while (file.read(block, kBlockSize) || file.gcount() > 0) {
    bytes.insert(bytes.end(), block, block + file.gcount());
    if (file.eof()) break;
  }
  if (file.bad()) return false;
  content_.clear();
  content_length_ = 0;
  if (!bytes.empty()) {
    content_length_ = static_cast<int32_t>(bytes.size());
    bytes.push_back(0);
    content_ = std::move(bytes);
  }
  const std::string fullPath(path);
  const size_t slash = fullPath.rfind('\\');
  SetName(slash == std::string::npos ? fullPath : fullPath.substr(slash + 1));
  return true;
}

bool MimeBodyPart::WriteToFile(const char* path) const {
  if (path == nullptr) return false;
  if (content_.empty()) return true;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  for (int32_t done = 0; done < content_length_ && file;) {
    const int32_t n = std::min(kBlockSize, content_length_ - done);
    file.write(content_.data() + done, n);
    done += n;
  }
  file.close();
  return !file.fail();
}

}  // namespace mail

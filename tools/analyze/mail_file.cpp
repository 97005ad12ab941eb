/*
 * Reads a mail file into memory and finds where its header block ends and its body begins.
 * FindMailFileCut only computes offsets, which lets a caller use the text in place; SplitMailText
 * makes two copies from the same offsets.
 */
#include "tools/analyze/mail_file.h"

#include <cstdio>
#include <memory>

namespace tools {

namespace {

// The length of the empty line that starts at pos ("\r\n" or "\n"), 0 when none does.
size_t EmptyLineAt(const std::string& text, size_t pos) {
  if (pos < text.size() && text[pos] == '\n') return 1;
  if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') return 2;
  return 0;
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

MailFileCut FindMailFileCut(const std::string& text) {
  MailFileCut cut;
  if (size_t empty = EmptyLineAt(text, 0)) {
    cut.body_start = empty;
    return cut;
  }
  for (size_t feed = text.find('\n'); feed != std::string::npos; feed = text.find('\n', feed + 1)) {
    // In "A: b\r\n\r\nHi" the first feed is 5 and the empty line at 6 is 2 long: stepping back
    // over the '\r' gives header_end 4, and body_start is 5 + 1 + 2 = 8.
    if (size_t empty = EmptyLineAt(text, feed + 1)) {
      size_t headerEnd = feed;
      if (headerEnd > 0 && text[headerEnd - 1] == '\r') --headerEnd;
      cut.header_end = headerEnd;
      cut.body_start = feed + 1 + empty;
      return cut;
    }
  }
  cut.header_end = text.size();
  cut.body_start = text.size();
  return cut;
}

MailFileParts SplitMailText(const std::string& text) {
  const MailFileCut cut = FindMailFileCut(text);
  MailFileParts parts;
  parts.headers = text.substr(0, cut.header_end);
  parts.body = text.substr(cut.body_start);
  return parts;
}

bool ReadMailFile(const wchar_t* path, std::string* bytes) {
  bytes->clear();
#if defined(_WIN32)
  std::unique_ptr<FILE, FileCloser> file(_wfopen(path, L"rb"));
#else
  std::string narrow;
  for (const wchar_t* p = path; *p; ++p) narrow.push_back(static_cast<char>(*p));
  std::unique_ptr<FILE, FileCloser> file(std::fopen(narrow.c_str(), "rb"));
#endif
  if (!file) return false;
  char block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) bytes->append(block, got);
  // fread returns 0 at the end and on an error alike, so ferror decides; after an error bytes
  // keeps what was read until then.
  return std::ferror(file.get()) == 0;
}

}  // namespace tools

// A mail file (.eml): the header block, an empty line, the body. The bytes are taken as they
// are; like a mail on the wire, its MIME structure needs CRLF line ends.
#pragma once

#include <string>

namespace tools {

struct MailFileParts {
  std::string headers;  // the header block without the line break of its last line
  std::string body;     // everything behind the empty line
};

// Where the text splits: the header block is text[0, header_end), the body runs from
// body_start to the end.
struct MailFileCut {
  size_t header_end = 0;
  size_t body_start = 0;
};
MailFileCut FindMailFileCut(const std::string& text);

// Splits at the first empty line ("\r\n" or "\n" directly after a line break, or at the very
// start of the text). Without an empty line all of the text is the header block.
MailFileParts SplitMailText(const std::string& text);

// The whole file, read in binary mode. False when it cannot be opened or read.
bool ReadMailFile(const wchar_t* path, std::string* bytes);

}  // namespace tools

// The "base64" transfer coder.
#pragma once

#include "mail/mime/mime_coder.h"

namespace mail {

class MimeBase64Coder : public MimeCoder {
 public:
  // On by default: encoded output comes in lines of 76 characters.
  void SetLineBreaks(bool lineBreaks) { line_breaks_ = lineBreaks; }
  bool HasLineBreaks() const { return line_breaks_; }

  int32_t GetEncodeLength() const override;
  int32_t GetDecodeLength() const override;
  int32_t Encode(char* buffer, int32_t size) override;
  int32_t Decode(char* buffer, int32_t size) override;

 private:
  bool line_breaks_ = true;
};

}  // namespace mail

// The "quoted-printable" transfer coder.
#pragma once

#include "mail/mime/mime_coder.h"

namespace mail {

class MimeQpCoder : public MimeCoder {
 public:
  // When set, line breaks of the input are encoded too (for content that is not text).
  void SetBinary(bool binary) { binary_ = binary; }
  bool IsBinary() const { return binary_; }

  int32_t GetEncodeLength() const override;
  int32_t GetDecodeLength() const override;
  int32_t Encode(char* buffer, int32_t size) override;
  int32_t Decode(char* buffer, int32_t size) override;

 private:
  bool binary_ = false;
};

}  // namespace mail

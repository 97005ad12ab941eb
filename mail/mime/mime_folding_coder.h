// The line-folding coder that automatic folding registers for "7bit" and "8bit": encoding
// breaks lines that reach 76 characters, decoding copies.
#pragma once

#include "mail/mime/mime_coder.h"

namespace mail {

class MimeFoldingCoder : public MimeCoder {
 public:
  int32_t GetEncodeLength() const override;
  int32_t Encode(char* buffer, int32_t size) override;
};

}  // namespace mail

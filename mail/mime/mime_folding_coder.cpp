/*
 * Folds long lines through FoldLongLines, which runs afresh for measuring and for writing; no
 * result is kept between calls.
 */
#include "mail/mime/mime_folding_coder.h"

#include "mail/mime/mime_codecs.h"

namespace mail {

int32_t MimeFoldingCoder::GetEncodeLength() const {
  return static_cast<int32_t>(FoldLongLines(input_, input_length_).size());
}

int32_t MimeFoldingCoder::Encode(char* buffer, int32_t size) {
  return CopyOut(FoldLongLines(input_, input_length_), buffer, size);
}

}  // namespace mail

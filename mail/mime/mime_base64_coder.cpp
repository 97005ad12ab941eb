/*
 * Adapts the Base64 functions to the coder's interface of lengths and caller-supplied buffers.
 */
#include "mail/mime/mime_base64_coder.h"

#include "mail/mime/mime_codecs.h"

namespace mail {

int32_t MimeBase64Coder::GetEncodeLength() const {
  // Encodes everything just to measure it, so the length is exact but costs a full encoding.
  return static_cast<int32_t>(EncodeBase64(input_, input_length_, line_breaks_).size());
}

// Computed from the input length alone: 10 characters give 2 * 3 + 5 = 11.
int32_t MimeBase64Coder::GetDecodeLength() const { return input_length_ / 4 * 3 + 3 + 2; }

int32_t MimeBase64Coder::Encode(char* buffer, int32_t size) {
  return CopyOut(EncodeBase64(input_, input_length_, line_breaks_), buffer, size);
}

int32_t MimeBase64Coder::Decode(char* buffer, int32_t size) {
  if (buffer == nullptr) return 0;
  return DecodeBase64(input_, input_length_, buffer, size);
}

}  // namespace mail

/*
 * Passes quoted-printable work on to the codec functions: encoding builds the whole text in a
 * string first, while decoding writes straight into the caller's buffer.
 */
#include "mail/mime/mime_qp_coder.h"

#include "mail/mime/mime_codecs.h"

namespace mail {

int32_t MimeQpCoder::GetEncodeLength() const {
  // Uses the same binary flag as Encode, so changing the flag between the two calls makes this
  // length wrong.
  return static_cast<int32_t>(EncodeQuotedPrintable(input_, input_length_, binary_).size());
}

// Decoding never grows the text.
int32_t MimeQpCoder::GetDecodeLength() const { return input_length_; }

int32_t MimeQpCoder::Encode(char* buffer, int32_t size) {
  return CopyOut(EncodeQuotedPrintable(input_, input_length_, binary_), buffer, size);
}

int32_t MimeQpCoder::Decode(char* buffer, int32_t size) {
  if (buffer == nullptr) return 0;
  return DecodeQuotedPrintable(input_, input_length_, buffer, size, false);
}

}  // namespace mail

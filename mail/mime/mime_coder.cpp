/*
 * Implements the copying that derived coders override, plus helpers that move output into strings
 * and caller buffers. SetInput stores a view and a direction and has to come first;
 * GetOutputLength and GetOutput then dispatch on that direction to the virtual methods, and
 * RunCoder chains the two.
 */
#include "mail/mime/mime_coder.h"

#include <algorithm>
#include <cstring>

namespace mail {

MimeCoder::~MimeCoder() = default;

void MimeCoder::SetInput(const char* input, int32_t length, bool encode) {
  input_ = input;
  // A null pointer or a negative length becomes length 0, so Encode can test the length alone
  // before it reads input_.
  input_length_ = (input != nullptr && length > 0) ? length : 0;
  encode_ = encode;
}

int32_t MimeCoder::GetOutputLength() const {
  return encode_ ? GetEncodeLength() : GetDecodeLength();
}

int32_t MimeCoder::GetOutput(char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  return encode_ ? Encode(buffer, size) : Decode(buffer, size);
}

int32_t MimeCoder::GetEncodeLength() const { return input_length_; }
int32_t MimeCoder::GetDecodeLength() const { return input_length_; }

int32_t MimeCoder::Encode(char* buffer, int32_t size) {
  const int32_t n = std::min(size, input_length_);
  if (n > 0) std::memcpy(buffer, input_, static_cast<size_t>(n));
  return n > 0 ? n : 0;
}

int32_t MimeCoder::Decode(char* buffer, int32_t size) { return Encode(buffer, size); }

std::string RunCoder(MimeCoder& coder) {
  const int32_t bound = coder.GetOutputLength();
  if (bound <= 0) return std::string();
  // The bound may exceed the real output, so the string is allocated at the bound and then cut to
  // the count written.
  std::string out(static_cast<size_t>(bound), '\0');
  const int32_t written = coder.GetOutput(&out[0], bound);
  out.resize(static_cast<size_t>(written > 0 ? written : 0));
  return out;
}

int32_t CopyOut(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  const size_t n = std::min(text.size(), static_cast<size_t>(size));
  if (n > 0) std::memcpy(buffer, text.data(), n);
  return static_cast<int32_t>(n);
}

}  // namespace mail

// The base of every coder: a view of some input bytes and a direction. A coder never fails;
// it stops at the end of its input or of the output buffer and says how much it wrote. The
// base itself copies.
#pragma once

#include <cstdint>
#include <string>

namespace mail {

class MimeCoder {
 public:
  MimeCoder() = default;
  MimeCoder(const MimeCoder&) = delete;
  MimeCoder& operator=(const MimeCoder&) = delete;
  virtual ~MimeCoder();

  // The input is borrowed, not copied: it must outlive the coding calls.
  void SetInput(const char* input, int32_t length, bool encode);

  // The length or the coding for the direction chosen by SetInput.
  int32_t GetOutputLength() const;
  int32_t GetOutput(char* buffer, int32_t size);

  // Upper bounds of the output length for each direction (never smaller than the output).
  virtual int32_t GetEncodeLength() const;
  virtual int32_t GetDecodeLength() const;
  virtual int32_t Encode(char* buffer, int32_t size);
  virtual int32_t Decode(char* buffer, int32_t size);

 protected:
  const char* input_ = nullptr;
  int32_t input_length_ = 0;
  bool encode_ = false;
};

// Runs the coder over its input in the direction SetInput chose and returns the output.
std::string RunCoder(MimeCoder& coder);

// Copies as much of text as fits into buffer; the bytes copied.
int32_t CopyOut(const std::string& text, char* buffer, int32_t size);

}  // namespace mail

// Coders of header values. Every kind decodes alike (encoded words, and unfolding when
// automatic folding is on); they differ in how encoding cuts a value into words: only words
// with bytes above 127 become encoded words.
#pragma once

#include <string>

#include "mail/mime/mime_coder.h"

namespace mail {

class MimeFieldCoder : public MimeCoder {
 public:
  // Encoding uses this charset (else the default charset); decoding sets it to the charset of
  // the value's first encoded word.
  void SetCharset(const std::string& charset) { charset_ = charset; }
  std::string GetCharset() const { return charset_; }

  int32_t GetEncodeLength() const override;
  int32_t GetDecodeLength() const override;
  int32_t Encode(char* buffer, int32_t size) override;
  int32_t Decode(char* buffer, int32_t size) override;

  // Whether c separates words (besides white space). The base coder has no separators.
  virtual bool IsDelimiter(char c) const;
  // The state the word scanner starts in: true, between words, where white space and the
  // separators end words; false, inside the one word that the whole value forms.
  virtual bool GetInitialDelimiterState() const;

 protected:
  std::string EncodeValue() const;

  std::string charset_;
};

// "Subject", "Comments", "Content-Description": the whole value is one word.
class MimeTextFieldCoder : public MimeFieldCoder {
 public:
  bool GetInitialDelimiterState() const override;
};

// Address lists: "," and ":" separate words.
class MimeAddressFieldCoder : public MimeFieldCoder {
 public:
  bool IsDelimiter(char c) const override;
};

// Values with parameters ("Content-Type", "Content-Disposition"): ";" separates words.
class MimeParameterFieldCoder : public MimeFieldCoder {
 public:
  bool IsDelimiter(char c) const override;
};

}  // namespace mail

// Encoded words of header values: "=?" charset "?" letter "?" text "?=", the text in base64
// ("B") or in quoted-printable with "_" for a space ("Q"). Decoding turns every encoded word
// of a value into its bytes and copies the rest; it remembers the charset of the first word.
// Encoding turns the whole input into encoded words of the coder's charset and letter.
#pragma once

#include <string>

#include "mail/mime/mime_coder.h"

namespace mail {

class MimeEncodedWordCoder : public MimeCoder {
 public:
  // "B" or "Q" for encoding (either case); 0 lets ChooseWordEncoding pick one.
  void SetEncoding(char letter) { letter_ = letter; }
  char GetEncoding() const { return letter_; }
  // Encoding writes this charset into every word; decoding sets it from the first encoded
  // word when it is still empty.
  void SetCharset(const std::string& charset) { charset_ = charset; }
  std::string GetCharset() const { return charset_; }

  int32_t GetEncodeLength() const override;
  int32_t GetDecodeLength() const override;
  int32_t Encode(char* buffer, int32_t size) override;
  int32_t Decode(char* buffer, int32_t size) override;

 private:
  std::string EncodeWords() const;

  char letter_ = 0;
  std::string charset_;
};

// The encoding for a word of `length` bytes of which `highBytes` are above 127: 'Q' when its
// quoted-printable form is no longer than base64, else 'B' when more than a fifth of the
// bytes are high, else 'Q'.
char ChooseWordEncoding(int32_t length, int32_t highBytes);

}  // namespace mail

// The transfer encodings as plain functions over byte ranges, shared by the transfer coders
// and the encoded-word coder. Decoders write at most `size` bytes and return the count;
// encoders return their whole output.
#pragma once

#include <cstdint>
#include <string>

namespace mail {

int32_t DecodeQuotedPrintable(const char* in, int32_t length, char* out, int32_t size,
                              bool underscoreIsSpace);
// binary: line breaks of the input are encoded too instead of being kept as line breaks.
std::string EncodeQuotedPrintable(const char* in, int32_t length, bool binary);

// Base64. Decoding skips line breaks and ends at the first character outside the alphabet
// (the padding included).
int32_t DecodeBase64(const char* in, int32_t length, char* out, int32_t size);
// lineBreaks: "\r\n" after every 76 characters and after a final line that is not empty.
std::string EncodeBase64(const char* in, int32_t length, bool lineBreaks);

// Breaks lines that reach 76 characters before their last white space ("7bit", "8bit").
std::string FoldLongLines(const char* in, int32_t length);

}  // namespace mail

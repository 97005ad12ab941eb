// Base16, Base32 and Base64 encoders (RFC 4648 alphabets and padding). The output is 8-bit
// text without a terminator; Base64 breaks its output with a line feed after every 72
// characters.
#pragma once

#include <cstdint>

namespace base {

// Each writes the encoding of length bytes of in to out and returns the characters written
// (line feeds included). out must hold the matching *EncodedLength. A null out or in throws
// std::runtime_error("Invalid parameter").
uint32_t Base16Encode(char* out, const uint8_t* in, uint32_t length);
uint32_t Base32Encode(char* out, const uint8_t* in, uint32_t length);
uint32_t Base64Encode(char* out, const uint8_t* in, uint32_t length);

// Characters the encoding of length bytes needs; std::length_error when that exceeds 32 bits.
uint32_t Base16EncodedLength(uint32_t length);
uint32_t Base32EncodedLength(uint32_t length);
uint32_t Base64EncodedLength(uint32_t length);

}  // namespace base

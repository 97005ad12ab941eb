// Character classes of the 128 ASCII codes as mail headers see them. Bytes above 127 belong
// to no class (they are neither white space nor specials, so they stay inside words and
// parameter values).
#pragma once

#include <cstdint>
#include <string_view>

namespace mail {

namespace MimeChar {

bool IsControl(char c);     // 0 to 31 and 127
bool IsSpace(char c);       // tab, line feed, vertical tab, form feed, carriage return, space
bool IsAlnum(char c);       // letters and digits
bool IsPunct(char c);       // printable, neither a letter nor a digit nor a space
bool IsSpecial(char c);     // ( ) , . : ; < = > @ [ \ ] and the double quote
bool IsHexDigit(char c);    // 0 to 9 and A to F, upper case only

// The value of a hexadecimal digit of either case; other characters give garbage in 0..15
// (the quoted-printable decoder takes the low four bits of whatever it finds).
int HexValue(char c);

char ToLower(char c);       // ASCII only; other bytes unchanged

// The first position from `from` on whose byte is c; length when there is none. Reads
// sixteen bytes at a time where the processor has SSE2 (eight otherwise), so that long runs
// without c cost little.
int32_t FindByte(const char* text, int32_t from, int32_t length, char c);

// Copies in[0..length) to out up to the first byte c (not copied), at most size bytes; the
// bytes copied. Bytes of out behind them, up to size, may be overwritten with later bytes of
// in: in and out must not overlap.
int32_t CopyUntilByte(const char* in, int32_t length, char* out, int32_t size, char c);

}  // namespace MimeChar

namespace MimeChar {

// ASCII case-insensitive comparisons.
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace MimeChar

}  // namespace mail

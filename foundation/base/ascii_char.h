// ASCII character tests for narrow and wide text alike. Only the 128 ASCII codes are letters,
// digits or hexadecimal digits here, whatever the locale: units above 127 are none of them,
// and AsciiLower leaves them unchanged. Pure functions, for any thread.
#pragma once

namespace base {

template <typename Char>
constexpr bool IsAsciiDigit(Char c) {
  return c >= '0' && c <= '9';
}

template <typename Char>
constexpr bool IsAsciiLetter(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

template <typename Char>
constexpr bool IsAsciiLetterOrDigit(Char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c);
}

template <typename Char>
constexpr Char AsciiLower(Char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}

// The value of a hexadecimal digit of either case, -1 for any other character.
template <typename Char>
constexpr int HexDigitValue(Char c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
  return -1;
}

}  // namespace base

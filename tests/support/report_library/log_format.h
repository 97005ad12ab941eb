// How the stand-in report library writes what it was given: texts quoted with escapes, PNG
// bytes as size and CRC-32, numbers in decimal. Texts are read up to kMaxTextUnits units: a
// longer one is cut there (and the caller told), so an unterminated text cannot run on.
#pragma once

#include <cstdint>
#include <string>

namespace quorvane_stand_in {

// Longer than any text of the component (a whole WHOIS answer is a few kilobytes).
inline constexpr size_t kMaxTextUnits = 1u << 20;

// A copy of the text, at most kMaxTextUnits units; *cut (when given) says whether it was longer.
std::wstring CopyText(const wchar_t* text, bool* cut = nullptr);
// "text" with \r \n \t \" \\ and \uXXXX escapes, or null.
std::string Quote(const wchar_t* text);
std::string Quote(const std::wstring& text);
// png(<size>,<crc32 as 8 hex digits>), or png(null,<size>).
std::string PngArgument(const void* data, uint32_t size);
uint32_t Crc32(const void* data, uint32_t size);
std::string Utf8(const std::wstring& text);

}  // namespace quorvane_stand_in

// Which UTF-16 units count as letters or digits where a URL may not be glued to a word.
// Our own table, so that every platform and locale decides alike.
#pragma once

// ASCII letters and digits and the letters and decimal digits of the common scripts of the
// Basic Multilingual Plane (Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, Devanagari,
// Thai, Georgian, Hangul, kana, CJK ideographs, full-width forms).
bool IsLetterOrDigit(wchar_t c);

// The search for one character in UTF-16 (natively: wide) text that the HTML scans run on
// long stretches: eight units at a time where the processor has SSE2. Any thread; no state.
#pragma once

namespace mail {

// The first position in text[from, limit) whose unit is c; limit when there is none.
int FindWideChar(const wchar_t* text, int from, int limit, wchar_t c);

// The first position in text[from, limit) whose unit is c or at most the space (every blank,
// line break and control character); limit when there is none.
int FindWideCharOrControl(const wchar_t* text, int from, int limit, wchar_t c);

}  // namespace mail

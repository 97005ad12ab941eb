// Which UTF-16 units count as letters or digits where a URL may not be glued to a word.
// Our own table, so that every platform and locale decides alike.
#pragma once

namespace mail {

bool IsLetterOrDigit(wchar_t c);

}  // namespace mail

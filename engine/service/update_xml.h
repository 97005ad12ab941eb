// The reader of the web service's version answer, an XML document with an element
// autoUpdate (the document element or any element below it) whose elements name, version,
// updateUrl and packageSize describe the offered version. Each is the first element of its
// name below autoUpdate, depth first in document order; a missing one leaves its field empty.
// The document is outside input: it is loaded through MSXML without fetching anything (no
// DTD, no external entities). Any thread that may use COM; the thread's COM state is the same
// afterwards.
#pragma once

#include "engine/service/update_info.h"

namespace engine {

// Fills **info from the document text. False for no record, a text that is not XML, or a
// document without autoUpdate (the record then as far as it was filled).
[[nodiscard]] bool ParseUpdateXml(const wchar_t* text, UpdateInfo** info);

}  // namespace engine

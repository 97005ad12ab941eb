// Values of header fields, read straight from a mail's header block as received (no MIME
// decoding). A field is found by its name at the start of a line, compared without regard to
// case and followed directly by a colon; the blanks behind the colon are not part of the value.
// A folded value keeps its line breaks and the white space that continues it; line breaks at
// its end are removed. The first field of that name counts.
//
// The mail item, body extraction and the component's own Message-ID of a selected mail all
// use these functions, so that one header block always yields the same Message-ID.
#pragma once

#include <cstddef>

#include "foundation/base/ref_string.h"

namespace mail {

bool FindHeaderValue(const char* headers, size_t length, const char* name, base::RefStringA* value);

// The same over a zero-terminated header block.
bool GetHeaderValue(const char* headers, const char* name, base::RefStringA* value);

// GetHeaderValue widened to UTF-16 with the ANSI code page.
bool GetHeaderValueW(const char* headers, const char* name, base::RefStringW* value);

// The Message-ID that the cache knows a mail by: the value of its "Message-ID" field, or, when
// the header block has none (or only an empty one), "<", the 32 lowercase hexadecimal digits
// of the MD5 digest of the header block's `length` bytes and ">". Null headers count as an
// empty block.
base::RefStringA DeriveMessageId(const char* headers, size_t length);

}  // namespace mail

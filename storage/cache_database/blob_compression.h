// The compressed form of the domain-information XML kept in Domain.DomainXML: a zlib stream
// (header, deflate data at level 9, checksum) of the text's characters without a terminator.
// The empty text gives the 8 bytes 78 DA 03 00 00 00 00 01. Both functions are free of state
// and locks; the cache database calls them while it holds its own lock.
#pragma once

#include "foundation/base/ref_string.h"

namespace storage {

int CompressText(const char** text, unsigned char** out, unsigned int* outLength);

// 0 when the whole stream was expanded into *out (emptied first); an empty input (no bytes,
// or null with length 0) gives 0 and the empty text. Otherwise a zlib error: Z_DATA_ERROR
// (-3) for bytes that are not a zlib stream, a checksum that does not match, a stream that
// asks for a preset dictionary, or a stream that ends before its end; Z_MEM_ERROR (-4);
// an error of inflateInit_; or -1 when the work buffer cannot be allocated. After a failure
// *out may hold a part of the text, which is not to be used.
int DecompressText(const unsigned char** data, unsigned int* length, base::RefStringA* out);

}  // namespace storage

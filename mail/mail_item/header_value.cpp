/*
 * Walks a header block line by line until a line starts with the wanted name and a colon, then
 * cuts out the value with its folded lines. The other lookups are wrappers that all end in
 * FindHeaderValue. DeriveMessageId builds on it too and falls back to a digest, so it returns a
 * non-empty ID for a block without the field.
 */
#include "mail/mail_item/header_value.h"

#include <climits>
#include <cstring>

#include "foundation/base/md5_checksum.h"
#include "foundation/base/ansi_text.h"
#include "mail/mime/mime_char.h"

namespace mail {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameNoCase(const char* text, const char* name, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (LowerAscii(text[i]) != LowerAscii(name[i])) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool FindHeaderValue(const char* headers, size_t length, const char* name, base::RefStringA* value) {
  if (!value) return false;
  // Emptied before the other checks, so every false result with a non-null value leaves an empty
  // string rather than an old one.
  value->Empty();
  if (!headers || !name || !*name) return false;
  const size_t nameLength = std::strlen(name);
  size_t line = 0;
  while (line < length) {
    // The length test comes first: it keeps the colon's position inside the block, which need not
    // end in a zero. The colon must follow the name at once, so "Subject" does not match a line
    // "Subject-X: a".
    if (length - line > nameLength && headers[line + nameLength] == ':' &&
        SameNameNoCase(headers + line, name, nameLength)) {
      size_t start = line + nameLength + 1;
      while (start < length && IsBlank(headers[start])) ++start;
      // The value runs on over folded lines: a line feed followed by a blank continues it.
      size_t end = start;
      while (end < length) {
        // In "a\r\n b\r\nTo: c" the first line feed is followed by a blank and stays in the value;
        // the second is followed by 'T' and ends it. The value is "a\r\n b" once the last carriage
        // return is dropped.
        if (headers[end] == '\n' && !(end + 1 < length && IsBlank(headers[end + 1]))) break;
        ++end;
      }
      while (end > start && (headers[end - 1] == '\r' || headers[end - 1] == '\n')) --end;
      const size_t valueLength = end - start;
      // The string counts its length in int, so a longer value is reported as not found instead of
      // being cut by the cast.
      if (valueLength >= static_cast<size_t>(INT_MAX)) return false;
      value->Assign(headers + start, static_cast<int>(valueLength));
      return true;
    }
    size_t feed;
    // FindByte takes 32-bit positions; a longer block goes through memchr, where the casts would
    // lose bits.
    if (length <= static_cast<size_t>(INT32_MAX)) {
      feed = static_cast<size_t>(MimeChar::FindByte(headers, static_cast<int32_t>(line),
                                                    static_cast<int32_t>(length), '\n'));
    } else {
      const void* at = std::memchr(headers + line, '\n', length - line);
      feed = at ? static_cast<size_t>(static_cast<const char*>(at) - headers) : length;
    }
    if (feed >= length) break;
    line = feed + 1;
  }
  return false;
}

bool GetHeaderValue(const char* headers, const char* name, base::RefStringA* value) {
  if (!headers) {
    if (value) value->Empty();
    return false;
  }
  return FindHeaderValue(headers, std::strlen(headers), name, value);
}

bool GetHeaderValueW(const char* headers, const char* name, base::RefStringW* value) {
  if (!value) return false;
  base::RefStringA narrow;
  // When nothing is found narrow is empty, so *value is overwritten with an empty string in that
  // case too.
  const bool found = GetHeaderValue(headers, name, &narrow);
  *value = base::WidenAnsiText(narrow.GetString(), narrow.GetLength());
  return found;
}

base::RefStringA DeriveMessageId(const char* headers, size_t length) {
  base::RefStringA id;
  if (!headers) length = 0;
  // A field that is present but empty is found with length 0 and falls through to the digest. The
  // id is still empty then, so the '<' below becomes its first character.
  if (headers && FindHeaderValue(headers, length, "Message-ID", &id) && id.GetLength() > 0) return id;
  // No usable Message-ID: the digest of the header block keeps one mail's cache rows together.
  static const char kEmpty[] = "";
  const base::RefStringW digest =
      base::MD5Checksum::GetMD5(headers ? headers : kEmpty, static_cast<uint32_t>(length));
  // Room for the 32 digits and both angle brackets, 34 characters. The digits are ASCII, so
  // narrowing them in the loop loses nothing.
  id.Preallocate(digest.GetLength() + 2);
  id.AppendChar('<');
  for (int i = 0; i < digest.GetLength(); ++i) id.AppendChar(static_cast<char>(digest.GetString()[i]));
  id.AppendChar('>');
  return id;
}

}  // namespace mail

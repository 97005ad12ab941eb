#include "mail/links/html_entities.h"

#include "foundation/base/dcheck.h"

#include <cstdint>

namespace mail {

namespace {

struct Entity {
  const wchar_t* name;
  wchar_t character;
};

// Mostly the HTML 4.01 values; "nbsp" deliberately gives an ordinary space, so that it joins
// the blanks that link texts are normalised by.
const Entity kEntities[] = {
    {L"quot", 0x0022},   {L"amp", 0x0026},    {L"lt", 0x003C},     {L"gt", 0x003E},
    {L"Agrave", 0x00C0}, {L"Aacute", 0x00C1}, {L"Acirc", 0x00C2},  {L"Atilde", 0x00C3},
    {L"Auml", 0x00C4},   {L"agrave", 0x00E0}, {L"aacute", 0x00E1}, {L"acirc", 0x00E2},
    {L"atilde", 0x00E3}, {L"auml", 0x00E4},   {L"szlig", 0x00DF},  {L"Ograve", 0x00D2},
    {L"Oacute", 0x00D3}, {L"Ocirc", 0x00D4},  {L"Otilde", 0x00D5}, {L"Ouml", 0x00D6},
    {L"ograve", 0x00F2}, {L"oacute", 0x00F3}, {L"ocirc", 0x00F4},  {L"otilde", 0x00F5},
    {L"ouml", 0x00F6},   {L"Ugrave", 0x00D9}, {L"Uacute", 0x00DA}, {L"Ucirc", 0x00DB},
    {L"Uuml", 0x00DC},   {L"ugrave", 0x00F9}, {L"uacute", 0x00FA}, {L"ucirc", 0x00FB},
    {L"uuml", 0x00FC},   {L"Egrave", 0x00C8}, {L"Eacute", 0x00C9}, {L"Ecirc", 0x00CA},
    {L"Euml", 0x00CB},   {L"egrave", 0x00E8}, {L"eacute", 0x00E9}, {L"ecirc", 0x00EA},
    {L"euml", 0x00EB},   {L"Igrave", 0x00CC}, {L"Iacute", 0x00CD}, {L"Icirc", 0x00CE},
    {L"Iuml", 0x00CF},   {L"igrave", 0x00EC}, {L"iacute", 0x00ED}, {L"icirc", 0x00EE},
    {L"iuml", 0x00EF},   {L"acute", 0x00B4},  {L"reg", 0x00AE},    {L"nbsp", 0x0020},
    {L"euro", 0x20AC},
};
static_assert(sizeof(kEntities) / sizeof(kEntities[0]) == 53, "entity table");

// A reference's ";" lies this many characters behind its "&" at most.
constexpr int kMaxReferenceSpan = 9;

int DigitValue(wchar_t c, int base) {
  int v = -1;
  if (c >= L'0' && c <= L'9') v = c - L'0';
  else if (base == 16 && c >= L'a' && c <= L'f') v = c - L'a' + 10;
  else if (base == 16 && c >= L'A' && c <= L'F') v = c - L'A' + 10;
  return v;
}

// The unit of "#..." between "&" and ";" (body holds what follows the "#").
wchar_t NumericReference(const wchar_t* body, int length) {
  int base = 10;
  if (length > 0 && body[0] == L'x') {
    base = 16;
    ++body;
    --length;
  }
  uint32_t value = 0;
  for (int i = 0; i < length; ++i) {
    const int d = DigitValue(body[i], base);
    if (d < 0) break;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  return static_cast<wchar_t>(value & 0xFFFF);
}

}  // namespace

wchar_t LookUpHtmlEntity(const wchar_t* name, int length) {
  // "&amp;" is by far the most frequent, in every query of a link target.
  if (length == 3 && name[0] == L'a' && name[1] == L'm' && name[2] == L'p') return L'&';
  for (const Entity& e : kEntities) {
    int i = 0;
    while (i < length && e.name[i] != 0 && e.name[i] == name[i]) ++i;
    if (i == length && e.name[i] == 0) return e.character;
  }
  return 0;
}

bool DecodeHtmlEntities(const wchar_t* text, int length, base::RefStringW& out) {
  out.Empty();
  if (!text) return false;
  if (length <= 0) return true;

  base::RefStringW result;
  wchar_t* dst = result.GetBuffer(length + 1);
  const int n = DecodeHtmlEntitiesTo(text, length, dst);
  result.ReleaseBuffer(n);
  out = std::move(result);
  return true;
}

int ReadHtmlReference(const wchar_t* text, int length, int at, wchar_t* unit) {
  int semicolon = -1;
  for (int k = 1; k <= kMaxReferenceSpan && at + k < length; ++k) {
    if (text[at + k] == L';') {
      semicolon = k;
      break;
    }
  }
  if (semicolon < 2) return 0;  // no reference ("&;" is none either)
  const wchar_t* body = text + at + 1;
  const int bodyLength = semicolon - 1;
  if (body[0] == L'#') {
    *unit = NumericReference(body + 1, bodyLength - 1);
    return semicolon + 1;
  }
  const wchar_t named = LookUpHtmlEntity(body, bodyLength);
  if (named == 0) return 0;
  *unit = named;
  return semicolon + 1;
}

int DecodeHtmlEntitiesTo(const wchar_t* text, int length, wchar_t* dst) {
  // Each unit written stands for at least one unit read, so a write never passes the
  // position read: dst may be text.
  int n = 0;
  int i = 0;
  if (dst == text) {
    // In place, the text before the first "&" stays as it is.
    while (i < length && text[i] != L'&') ++i;
    n = i;
  }
  while (i < length) {
    const wchar_t c = text[i];
    if (c == L'&') {
      wchar_t unit = 0;
      const int used = ReadHtmlReference(text, length, i, &unit);
      if (used > 0) {
        if (unit == 0) break;  // a zero unit ends the text
        dst[n++] = unit;
        i += used;
        continue;
      }
    }
    // Not a reference, or an unknown one: the "&" stays, and the scan goes on behind it, so
    // that a real reference inside the stretch ("&b=2&amp;") is still decoded.
    dst[n++] = c;
    ++i;
  }
  // Every unit read gives at most one: a buffer of length units holds the text.
  BAITWARD_DCHECK(n <= length);
  return n;
}

}  // namespace mail

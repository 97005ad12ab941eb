/*
 * Keeps a header block as a vector of fields in text order, which Load fills and Store writes back
 * with the closing empty line. Lookups go through FindField, so where a name occurs twice only the
 * first field is read or changed. Setters replace or append a whole field with SetField, or edit
 * one parameter of "Content-Type" after making sure that field exists. Pointers to fields and
 * values point into the vector, so appending a field or clearing may leave them dangling.
 */
#include "mail/mime/mime_header.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <random>

#include "mail/mime/mime_char.h"
#include "mail/mime/mime_date.h"
#include "mail/mime/mime_writer.h"

namespace mail {

namespace {

const char kContentType[] = "Content-Type";

// Runs 1 to 9 and again, shared by every header of the process.
int NextBoundaryNumber() {
  static std::atomic<int> counter{0};
  int current = counter.load();
  int next = 0;
  // A failed exchange reloads current, so next is worked out again from the value another thread
  // has just stored; no step of the cycle is handed out twice.
  do {
    next = current >= 9 ? 1 : current + 1;
  } while (!counter.compare_exchange_weak(current, next));
  return next;
}

bool IsContentField(std::string_view name) {
  return MimeChar::EqualNoCase(name, kContentType) ||
         MimeChar::EqualNoCase(name, "Content-Transfer-Encoding");
}

// Room for the fields of a usual header at the first one.
constexpr size_t kUsualFieldCount = 16;

}  // namespace

MimeHeader::MimeHeader() = default;
MimeHeader::~MimeHeader() = default;

void MimeHeader::Clear() { fields_.clear(); }

int32_t MimeHeader::GetLength() const {
  // Starts with the 2 bytes of the empty line. The sum is 64 bits wide so that many long fields
  // cannot overflow it before it is capped.
  int64_t length = 2;
  for (const MimeField& field : fields_) length += field.GetLength();
  return static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
}

bool MimeHeader::StoreFields(MimeTextWriter& writer) const {
  for (const MimeField& field : fields_) {
    if (!writer.Put(field.GetText())) return false;
  }
  return writer.Put("\r\n");
}

int32_t MimeHeader::Store(char* buffer, int32_t size) const {
  MimeTextWriter writer(buffer, size);
  // The result can be ignored, since the writer counts the bytes of the fields that did fit.
  StoreFields(writer);
  return writer.GetWritten();
}

int32_t MimeHeader::Load(const char* text, int32_t length) {
  // The qualified name keeps a derived class's Clear from running here; only the fields are
  // dropped.
  MimeHeader::Clear();
  if (text == nullptr || length <= 0) return 0;
  const MimeField::NameFilter wanted = content_fields_only_ ? IsContentField : nullptr;
  int32_t pos = 0;
  MimeField field;
  while (pos < length && text[pos] != '\r') {
    const int32_t used = field.Load(text + pos, length - pos, wanted);
    // A negative count is the size of a skipped field. It is never 0, so the loop moves forward
    // even when no field is kept.
    if (used < 0 && wanted) {  // a field not kept
      pos -= used;
      continue;
    }
    // Fields read before the failing one stay in the header.
    if (used < 1) return used;
    if (fields_.empty()) fields_.reserve(content_fields_only_ ? 2 : kUsualFieldCount);
    fields_.push_back(std::move(field));
    pos += used;
  }
  // The empty line's "\r\n" belongs to the header; a header that ends with its range has none,
  // and the content must not start behind the range.
  return std::min(pos + 2, length);
}

MimeField* MimeHeader::FindField(std::string_view name) {
  for (MimeField& field : fields_) {
    if (MimeChar::EqualNoCase(field.Name(), name)) return &field;
  }
  return nullptr;
}

const MimeField* MimeHeader::FindField(std::string_view name) const {
  // Casting const away is sound because the search changes nothing.
  return const_cast<MimeHeader*>(this)->FindField(name);
}

const char* MimeHeader::GetFieldValue(std::string_view name) const {
  const MimeField* field = FindField(name);
  return field ? field->Value().c_str() : nullptr;
}

const char* MimeHeader::GetFrom() const { return GetFieldValue("From"); }
const char* MimeHeader::GetSubject() const { return GetFieldValue("Subject"); }
const char* MimeHeader::GetContentType() const { return GetFieldValue(kContentType); }
const char* MimeHeader::GetTransferEncoding() const {
  return GetFieldValue("Content-Transfer-Encoding");
}

MimeMediaType MimeHeader::GetMediaType() const {
  const MimeField* field = FindField(kContentType);
  return FindMediaType(field ? std::string_view(field->Value()) : std::string_view("text"));
}

std::string MimeHeader::GetMainType() const {
  const MimeField* field = FindField(kContentType);
  if (field == nullptr) return "text";
  const std::string& value = field->Value();
  return value.substr(0, value.find('/'));
}

std::string MimeHeader::GetSubType() const {
  const MimeField* field = FindField(kContentType);
  if (field == nullptr) return "plain";
  std::string type;
  // Parameters go first, so that a slash inside one is not taken for the type's: text; name="a/b"
  // gives "text", not b".
  field->GetValueWithoutParameters(type);
  const size_t slash = type.find('/');
  return slash == std::string::npos ? type : type.substr(slash + 1);
}

std::string MimeHeader::GetContentTypeParameter(std::string_view name) const {
  std::string value;
  const MimeField* field = FindField(kContentType);
  if (field == nullptr || !field->GetParameter(name, value)) value.clear();
  return value;
}

std::string MimeHeader::GetBoundary() const { return GetContentTypeParameter("boundary"); }
std::string MimeHeader::GetName() const { return GetContentTypeParameter("name"); }

// The old value goes as a whole, including its parameters, and so does the old charset when none
// is given.
void MimeHeader::SetField(const std::string& name, const std::string& value, const char* charset) {
  MimeField* field = FindField(name);
  if (field == nullptr) {
    fields_.emplace_back();
    field = &fields_.back();
  }
  field->SetName(name);
  field->SetValue(value);
  field->SetCharset(charset ? charset : "");
}

void MimeHeader::SetContentType(const std::string& type, const char* charset) {
  SetField(kContentType, type, charset);
}

void MimeHeader::SetCharset(const std::string& charset) {
  if (FindField(kContentType) == nullptr) SetContentType("text/plain");
  FindField(kContentType)->SetParameter("charset", charset);
}

void MimeHeader::SetName(const std::string& fileName) {
  // The type must be set before the name, since it replaces the whole value and would wipe the
  // parameter again. A "charset" or "boundary" set earlier is lost here too.
  SetContentType(GetContentTypeForFileName(fileName));
  FindField(kContentType)->SetParameter("name", fileName);
}

std::string MimeHeader::MakeBoundary() const {
  // The address sets headers apart that make a boundary within the same second. One header asked
  // twice in that second draws the same two numbers, and the counter then tells its successive
  // boundaries apart.
  const uint32_t seed = static_cast<uint32_t>(std::time(nullptr)) ^
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
  std::minstd_rand random(seed);
  const unsigned first = static_cast<unsigned>(random() % 1000000);
  const unsigned second = static_cast<unsigned>(random() % 1000000);
  char text[64];
  // Both numbers stay below 1000000 and are padded to six digits, so the text always has 35
  // characters, as in "__=_Part_Boundary_004_012345.678901".
  std::snprintf(text, sizeof(text), "__=_Part_Boundary_%03d_%06u.%06u", NextBoundaryNumber(),
                first, second);
  return text;
}

void MimeHeader::SetBoundary(const char* boundary) {
  // The copy is made before the content type changes, so boundary may point into this header's own
  // text.
  const std::string value = (boundary != nullptr && boundary[0] != 0) ? boundary : MakeBoundary();
  // A value that is already multipart, such as "multipart/related", keeps its subtype and other
  // parameters; only the boundary is replaced.
  if (GetMediaType() != kMediaMultipart) SetContentType("multipart/mixed");
  FindField(kContentType)->SetParameter("boundary", value);
}

void MimeHeader::SetDate() { SetField("Date", FormatMimeDateNow()); }

void MimeHeader::SetDate(int year, int month, int day, int hour, int minute, int second) {
  SetField("Date", FormatMimeDate(year, month, day, hour, minute, second));
}

}  // namespace mail

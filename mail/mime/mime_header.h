// A header: the fields of a header block in the order of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mime/mime_field.h"
#include "mail/mime/mime_media_types.h"

namespace mail {

class MimeTextWriter;

class MimeHeader {
 public:
  MimeHeader();
  MimeHeader(const MimeHeader&) = delete;
  MimeHeader& operator=(const MimeHeader&) = delete;
  virtual ~MimeHeader();

  // Removes all fields.
  virtual void Clear();
  // The length of the text form: every field, then the empty line.
  virtual int32_t GetLength() const;
  // Writes the text form; a field that does not fit ends the writing. The bytes written.
  virtual int32_t Store(char* buffer, int32_t size) const;
  // Reads the fields up to the empty line. The bytes consumed with the empty line's "\r\n";
  // a header that ends with its range without an empty line consumes the range. 0 or less on
  // failure (a field without its final "\r\n", an empty range).
  virtual int32_t Load(const char* text, int32_t length);

  // The first field of that name, compared without regard to case; null when none.
  MimeField* FindField(std::string_view name);
  const MimeField* FindField(std::string_view name) const;
  // A field's value, valid until the header changes; null when there is no such field.
  const char* GetFieldValue(std::string_view name) const;
  const char* GetFrom() const;
  const char* GetSubject() const;
  const char* GetContentType() const;
  const char* GetTransferEncoding() const;

  // The main media type of the content type; text without "Content-Type".
  MimeMediaType GetMediaType() const;
  // The content type's text before its first "/" (all of it without a "/"); "text" without
  // "Content-Type".
  std::string GetMainType() const;
  // The text behind the first "/" of the content type without its parameters (all of it
  // without a "/"); "plain" without "Content-Type".
  std::string GetSubType() const;
  // The "boundary" and "name" parameters of "Content-Type"; empty when absent.
  std::string GetBoundary() const;
  std::string GetName() const;

  // The fields in text order.
  const std::vector<MimeField>& GetFields() const { return fields_; }

  // Whether Load keeps only "Content-Type" and "Content-Transfer-Encoding" (off at first):
  // enough to find the parts, their media types and their content, for a reader that needs
  // no other field. A body part passes it on to the parts it loads.
  void SetContentFieldsOnly(bool only) { content_fields_only_ = only; }
  bool GetContentFieldsOnly() const { return content_fields_only_; }

  // The first field of that name (without regard to case) takes the new name, value and
  // charset (null: none); without one a field is appended.
  void SetField(const std::string& name, const std::string& value, const char* charset = nullptr);
  void SetContentType(const std::string& type, const char* charset = nullptr);
  // The "charset" parameter; "Content-Type" becomes "text/plain" first when there is none.
  void SetCharset(const std::string& charset);
  // The "name" parameter, after the content type has been set from the file's extension.
  void SetName(const std::string& fileName);
  // The "boundary" parameter; null or empty makes a new one. A content type that is not
  // multipart becomes "multipart/mixed" first.
  void SetBoundary(const char* boundary = nullptr);
  // The "Date" field: now, or the given local time.
  void SetDate();
  void SetDate(int year, int month, int day, int hour, int minute, int second);

 protected:
  // Writes the fields and the empty line; false when the writing stopped.
  bool StoreFields(MimeTextWriter& writer) const;
  std::string GetContentTypeParameter(std::string_view name) const;
  std::string MakeBoundary() const;

  std::vector<MimeField> fields_;
  bool content_fields_only_ = false;
};

}  // namespace mail

/*
 * Maps content types to main types and file names to content types by walking two small constant
 * tables from the top, where the first match wins.
 */
#include "mail/mime/mime_media_types.h"

#include "mail/mime/mime_char.h"

namespace mail {

namespace {

// The index of each name is its MimeMediaType value, so the order must follow the enum, and a new
// type needs an entry in both.
const char* const kMainTypes[] = {"text",        "image",     "audio",  "video",
                                  "application", "multipart", "message"};

struct ExtensionType {
  const char* mainType;
  const char* subType;
  const char* extension;
};

const ExtensionType kExtensions[] = {
    {"application", "xml", "xml"},
    {"application", "msword", "doc"},
    {"application", "rtf", "rtf"},
    {"application", "vnd.ms-excel", "xls"},
    {"application", "vnd.ms-powerpoint", "ppt"},
    {"application", "pdf", "pdf"},
    {"application", "zip", "zip"},
    {"image", "jpeg", "jpeg"},
    {"image", "jpeg", "jpg"},
    {"image", "gif", "gif"},
    {"image", "tiff", "tif"},
    {"image", "tiff", "tiff"},
    {"audio", "basic", "wav"},
    {"audio", "basic", "mp3"},
    {"video", "mpeg", "mpg"},
    {"video", "mpeg", "mpeg"},
};

}  // namespace

MimeMediaType FindMediaType(std::string_view contentType) {
  for (int i = 0; i < kMediaOther; ++i) {
    if (MimeChar::StartsWithNoCase(contentType, kMainTypes[i])) return static_cast<MimeMediaType>(i);
  }
  return kMediaOther;
}

const char* GetMediaTypeName(MimeMediaType type) {
  // kMediaOther has no entry in the table, so the range check also keeps it from reading behind
  // the end.
  return (type >= kMediaText && type < kMediaOther) ? kMainTypes[type] : "";
}

std::string GetContentTypeForFileName(std::string_view fileName) {
  // Only the last full stop counts: "report.v2.PDF" is looked up as "PDF" and gives
  // "application/pdf". A name without one, or ending in one, gets the general type.
  const size_t dot = fileName.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view extension = fileName.substr(dot + 1);
    for (const ExtensionType& row : kExtensions) {
      if (MimeChar::EqualNoCase(extension, row.extension)) {
        return std::string(row.mainType) + "/" + row.subType;
      }
    }
  }
  return "application/octet-stream";
}

}  // namespace mail

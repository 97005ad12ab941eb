// The library's tables of main media types and of file extensions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mail {

enum MimeMediaType : int32_t {
  kMediaText = 0,
  kMediaImage = 1,
  kMediaAudio = 2,
  kMediaVideo = 3,
  kMediaApplication = 4,
  kMediaMultipart = 5,
  kMediaMessage = 6,
  kMediaOther = 7,
};

// The first main type ("text", "image", ..., "message", in index order) that begins the
// content type, compared without regard to case; kMediaOther when none does.
MimeMediaType FindMediaType(std::string_view contentType);

// The name of a main type; "" for kMediaOther.
const char* GetMediaTypeName(MimeMediaType type);

// The content type ("main/sub") for a file name by the text behind its last full stop,
// compared without regard to case; "application/octet-stream" for any other name.
std::string GetContentTypeForFileName(std::string_view fileName);

}  // namespace mail

// The MIME loader on raw bytes: the message is loaded and its leaves are read (an attached
// message is loaded from its part as well); then the message is written back, loaded again,
// and the reloaded message written once more. Every write must give exactly the length
// announced for it, and no step may touch memory it does not own. The tree itself is not
// compared across a write: the writer keeps the parts' boundaries and contents as they are,
// so a content that holds its own delimiter line (which a loose read of the raw text can
// leave, e.g. behind a header ended by a lone "\r") reads as other parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mail/mime/mime_message.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The loader takes an int32_t length; larger inputs are not tried.
constexpr size_t kMaxInput = 1 << 20;

// The text form; false when the message cannot be written.
bool Written(const mail::MimeMessage& message, std::string* text) {
  const int32_t length = message.GetLength();
  FUZZ_CHECK(length >= 0);
  text->assign(static_cast<size_t>(length), '\0');
  const int32_t written = message.Store(&(*text)[0], length);
  if (written < 0) return false;
  FUZZ_CHECK_MSG(written == length, "the stored size must be the announced length");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  const int32_t length = static_cast<int32_t>(size);

  mail::MimeMessage message;
  const int32_t loaded = message.Load(text, length);
  FUZZ_CHECK_MSG(loaded <= length, "a load consumes no more than its range");

  std::vector<mail::MimeBodyPart*> leaves;
  const int32_t count = message.GetLeafParts(leaves);
  FUZZ_CHECK(count == static_cast<int32_t>(leaves.size()));
  for (mail::MimeBodyPart* leaf : leaves) {
    std::string content;
    const int32_t contentLength = leaf->GetText(content);
    FUZZ_CHECK(contentLength == static_cast<int32_t>(content.size()));
    leaf->GetName();
    leaf->GetMainType();
    leaf->GetSubType();
    // An attached message loads on its own, one level deep.
    if (leaf->GetMediaType() == mail::kMediaMessage) {
      mail::MimeMessage attached;
      FUZZ_CHECK(leaf->GetAttachedMessage(attached) <= contentLength);
    }
  }
  std::vector<mail::MimeBodyPart*> named;
  FUZZ_CHECK(message.GetNamedParts(named) <= count);
  if (loaded <= 0) return 0;

  std::string stored;
  if (!Written(message, &stored)) return 0;
  mail::MimeMessage again;
  if (again.Load(stored.data(), static_cast<int32_t>(stored.size())) <= 0) return 0;
  std::string restored;
  Written(again, &restored);
  return 0;
}

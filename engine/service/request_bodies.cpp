/*
 * Assembles request bodies through SignedBody: the pairs are added first, then the body is signed
 * with the key of its kind. The first step that fails skips the rest and the body is emptied.
 * OnePair does this for bodies of a single pair; the version body has two and follows the same
 * sequence itself.
 */
#include "engine/service/request_bodies.h"

#include <cstring>
#include <memory>

#include "engine/service/product_version.h"
#include "engine/service/service_config.h"
#include "engine/service/signed_body.h"

namespace engine {

namespace {

// Key A signs what concerns the user's own mail and version, key B the lookups.
const char kKeyA[] = BAITWARD_SERVICE_KEY_A;
const char kKeyB[] = BAITWARD_SERVICE_KEY_B;
// Sixteen characters and the terminator make 17; a key setting of another length stops the build
// here.
static_assert(sizeof(kKeyA) == 17 && sizeof(kKeyB) == 17, "signing keys are 16 characters");

ServiceResult OnePair(const char* name, const char* value, int32_t length, const char* key,
                      base::RefStringA* body) {
  if (body == nullptr) return kServiceBadValue;
  SignedBody signedBody(body);
  if (value == nullptr) return kServiceBadValue;
  ServiceResult result = signedBody.Add(name, value, length);
  if (result == kServiceOk) result = signedBody.Sign(key);
  // A failure in Sign comes after the pair was added, so the unsigned remainder is discarded here.
  if (result != kServiceOk) body->Empty();
  return result;
}

// Counts up to the first 0 byte. Null gives 0 because the callers measure the text before OnePair
// rejects the null pointer.
int32_t LengthOf(const char* text) {
  return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

}  // namespace

ServiceResult BuildMailCheckBody(const char* mailText, base::RefStringA* body) {
  return OnePair("email", mailText, LengthOf(mailText), kKeyA, body);
}

ServiceResult BuildDomainBody(const char* domain, base::RefStringA* body) {
  return OnePair("domain", domain, LengthOf(domain), kKeyB, body);
}

ServiceResult BuildWhoisBody(const char* whois, base::RefStringA* body) {
  return OnePair("whois", whois, LengthOf(whois), kKeyB, body);
}

ServiceResult BuildVersionBody(base::RefStringA* body) {
  if (body == nullptr) return kServiceBadValue;
  SignedBody signedBody(body);
  // Owns the new[] array; text points into it, so version must stay in scope until the pair is
  // added.
  std::unique_ptr<char[]> version(GetProductVersionString());
  const char* text = version ? version.get() : "";
  static const char kAction[] = "get.version";
  // sizeof counts the terminator, so 12 - 1 = 11 characters are passed.
  ServiceResult result = signedBody.Add("action", kAction, sizeof(kAction) - 1);
  if (result == kServiceOk) result = signedBody.Add("version", text, LengthOf(text));
  if (result == kServiceOk) result = signedBody.Sign(kKeyA);
  if (result != kServiceOk) body->Empty();
  return result;
}

ServiceResult BuildMailCheckRequest(const mail::MailItem* mail, base::RefStringA* body) {
  // Emptied here as well, because the return for a null mail comes before OnePair is reached.
  if (body != nullptr) body->Empty();
  if (mail == nullptr) return kServiceBadValue;
  // The text's own length: the body is built from exactly the bytes the mail holds.
  const char* text = mail->GetText();
  return OnePair("email", text, text ? mail->GetTextLength() : 0, kKeyA, body);
}

}  // namespace engine

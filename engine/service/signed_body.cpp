/*
 * Grows the request text and its MD5 digest side by side. The constructor starts both, each Add
 * feeds one pair to both, and Sign closes the digest, so it comes once and last.
 */
#include "engine/service/signed_body.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "engine/service/form_encode.h"

namespace engine {

SignedBody::SignedBody(base::RefStringA* body) : body_(body) {
  body_->Empty();
  MD5Init(&digest_);
}

ServiceResult SignedBody::Add(const char* name, const char* value, int32_t length) {
  if (value == nullptr || length < 0) return kServiceBadValue;
  const size_t nameLength = std::strlen(name);
  // The digest takes the raw value, the body the encoded one. The digest is fed first, so after
  // kServiceNoMemory the two no longer match and the body must not be sent.
  MD5Update(&digest_, reinterpret_cast<const uint8_t*>(name), nameLength);
  MD5Update(&digest_, reinterpret_cast<const uint8_t*>(value), static_cast<size_t>(length));
  int32_t encodedLength = length;
  std::unique_ptr<char[]> encoded(FormEncode(value, &encodedLength, ""));
  if (!encoded) return kServiceNoMemory;
  try {
    if (!first_) body_->AppendChar('&');
    body_->Append(name, static_cast<int>(nameLength));
    body_->AppendChar('=');
    body_->Append(encoded.get(), encodedLength);
  } catch (const std::exception&) {  // bad_alloc, or a body past the string's limit
    return kServiceNoMemory;
  }
  first_ = false;
  return kServiceOk;
}

ServiceResult SignedBody::Sign(const char* key) {
  MD5Update(&digest_, reinterpret_cast<const uint8_t*>(key), std::strlen(key));
  char digits[MD5_DIGEST_STRING_LENGTH];
  MD5End(&digest_, digits);
  try {
    body_->Append("&secret=", 8);
    // The buffer holds 32 digits and a closing NUL, which is not appended.
    body_->Append(digits, MD5_DIGEST_STRING_LENGTH - 1);
  } catch (const std::exception&) {
    return kServiceNoMemory;
  }
  return kServiceOk;
}

}  // namespace engine

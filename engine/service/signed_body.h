// Builds one signed request body for the web service:
//   name1=value1&name2=value2...&secret=<signature>
// where each value is form-encoded and the signature is the MD5 digest (32 lowercase
// hexadecimal digits) of name1, value1, name2, value2, ... as raw bytes with nothing between
// them, followed by the signing key of the request's kind. The service checks the digest
// with the same key. One object builds one body, on one thread.
#pragma once

#include <cstdint>

#include <md5.h>

#include "engine/service/service_result.h"
#include "foundation/base/ref_string.h"

namespace engine {

class SignedBody {
 public:
  // Empties *body, which must not be NULL; the pairs are appended to it.
  explicit SignedBody(base::RefStringA* body);
  SignedBody(const SignedBody&) = delete;
  SignedBody& operator=(const SignedBody&) = delete;

  // Adds one pair; the value is length bytes (NULs allowed).
  [[nodiscard]] ServiceResult Add(const char* name, const char* value, int32_t length);
  // Adds the key to the digest and appends "&secret=" and the digits.
  [[nodiscard]] ServiceResult Sign(const char* key);

 private:
  base::RefStringA* body_;
  MD5_CTX digest_;
  bool first_ = true;
};

}  // namespace engine

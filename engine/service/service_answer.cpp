/*
 * Splits an answer into verdict digit and payload, then lets the status word choose the result.
 * ParseServiceAnswer clears the verdict, checks the pointers and turns exceptions into a code;
 * Parse finds the first colon and the first line feed and reads the rest from those two positions.
 * For "OK:1\nabc" the colon is at 2 and the line feed at 4, so the verdict is "1" and the payload
 * "abc".
 */
#include "engine/service/service_answer.h"

#include <cstring>
#include <exception>
#include <new>

#include "foundation/base/dcheck.h"

namespace engine {

const char kBadFormatPayload[] = "000:BAD FORMAT";

namespace {

// A status is at most this many bytes: the colon must come before position 20.
constexpr int kMaxStatusLength = 19;

bool Is(const char* text, int length, const char* word) {
  // Lengths are compared first, so memcmp stays within both texts and "OKAY" does not pass for
  // "OK".
  return length == static_cast<int>(std::strlen(word)) && std::memcmp(text, word, length) == 0;
}

ServiceResult BadFormat(base::RefStringA* payload) {
  payload->Assign(kBadFormatPayload, static_cast<int>(sizeof(kBadFormatPayload) - 1));
  return kServiceBadValue;
}

ServiceResult Parse(const base::RefStringA& answer, base::RefStringA* payload, char** verdict) {
  const char* text = answer.GetString();
  const int length = answer.GetLength();
  const void* colonAt = std::memchr(text, ':', static_cast<size_t>(length));
  const int colon = colonAt ? static_cast<int>(static_cast<const char*>(colonAt) - text) : -1;
  if (colon <= 0 || colon > kMaxStatusLength) return BadFormat(payload);
  if (colon == length - 1) return BadFormat(payload);  // nothing after the colon
  const void* lineFeedAt = std::memchr(text, '\n', static_cast<size_t>(length));
  const int lineFeed =
      lineFeedAt ? static_cast<int>(static_cast<const char*>(lineFeedAt) - text) : -1;
  if (lineFeed < colon) return kServiceNoLineFeed;  // none, or one inside the status
  ServiceResult result = kServiceBadValue;
  BAITWARD_DCHECK(lineFeed > colon && colon >= 1 && lineFeed < length);
  const char digit = text[lineFeed - 1];
  // The verdict is made before the status is judged, so "ERROR:1\n" hands back "1" together with
  // kServiceBadValue.
  if (digit == '0' || digit == '1' || digit == '2') {
    *verdict = new (std::nothrow) char[2];
    if (*verdict == nullptr) return kServiceNoMemory;
    (*verdict)[0] = digit;
    (*verdict)[1] = 0;
    result = kServiceOk;
  }
  payload->Assign(text + lineFeed + 1, length - lineFeed - 1);
  if (Is(text, colon, "OK")) return result;
  if (Is(text, colon, "ERROR")) return kServiceBadValue;
  return BadFormat(payload);
}

}  // namespace

ServiceResult ParseServiceAnswer(const base::RefStringA& answer, base::RefStringA* payload,
                                 char** verdict) {
  // Cleared before any return, so the caller may delete[] it after every result.
  if (verdict != nullptr) *verdict = nullptr;
  if (payload == nullptr || verdict == nullptr) return kServiceBadValue;
  try {
    return Parse(answer, payload, verdict);
  } catch (const std::exception&) {  // the payload's copy ran out of memory
    return kServiceNoMemory;
  }
}

}  // namespace engine

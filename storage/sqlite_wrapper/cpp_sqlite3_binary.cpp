#include "storage/sqlite_wrapper/cpp_sqlite3_binary.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "storage/sqlite_wrapper/cpp_sqlite3_exception.h"
#include "storage/sqlite_wrapper/wrapper_errors.h"

namespace storage {

namespace {

constexpr unsigned char kEscape = 1;
constexpr int kApostrophe = 39;

// The offset that leaves the fewest bytes needing an escape (those that become 0, 1 or the
// apostrophe), the first of equals; 39 itself is never taken.
int ChooseOffset(const unsigned char* bytes, int length) {
  int counts[256] = {};
  for (int i = 0; i < length; ++i) ++counts[bytes[i]];
  int best = 1;
  int bestCount = INT_MAX;
  for (int e = 1; e < 256; ++e) {
    if (e == kApostrophe) continue;
    const int n = counts[e] + counts[(e + 1) & 0xff] + counts[(e + kApostrophe) & 0xff];
    if (n < bestCount) {
      best = e;
      bestCount = n;
      if (n == 0) break;
    }
  }
  return best;
}

// out must hold (length * 257) / 254 + 3 bytes: the chosen offset keeps the escapes below
// 3 * length / 254. Returns the encoded length without the final zero.
int Encode(const unsigned char* in, int length, unsigned char* out) {
  if (length == 0) {
    out[0] = 'x';
    out[1] = 0;
    return 1;
  }
  const int e = ChooseOffset(in, length);
  int n = 0;
  out[n++] = static_cast<unsigned char>(e);
  for (int i = 0; i < length; ++i) {
    const int d = (in[i] - e) & 0xff;
    if (d == 0 || d == 1 || d == kApostrophe) {
      out[n++] = kEscape;
      out[n++] = static_cast<unsigned char>(d == 0 ? 1 : d == 1 ? 2 : 3);
    } else {
      out[n++] = static_cast<unsigned char>(d);
    }
  }
  out[n] = 0;
  return n;
}

// Decodes in place (the output is never longer than its input); -1 for a malformed text.
int Decode(unsigned char* buffer) {
  if (buffer[0] == 0) return -1;
  const int e = buffer[0];
  int out = 0;
  for (int i = 1; buffer[i] != 0; ++i) {
    int d = buffer[i];
    if (d == kEscape) {
      switch (buffer[++i]) {
        case 1:
          d = 0;
          break;
        case 2:
          d = 1;
          break;
        case 3:
          d = kApostrophe;
          break;
        default:
          return -1;
      }
    }
    buffer[out++] = static_cast<unsigned char>((d + e) & 0xff);
  }
  return out;
}

}  // namespace

CppSQLite3Binary::CppSQLite3Binary()
    : buffer_(nullptr),
      binary_length_(0),
      buffer_length_(0),
      encoded_length_(-1),
      encoded_(false) {}

CppSQLite3Binary::~CppSQLite3Binary() { clear(); }

void CppSQLite3Binary::setBinary(const unsigned char* bytes, int length) {
  unsigned char* buffer = allocBuffer(length);
  if (length > 0) std::memcpy(buffer, bytes, static_cast<size_t>(length));
}

void CppSQLite3Binary::setEncoded(const unsigned char* text) {
  clear();
  const size_t length = std::strlen(reinterpret_cast<const char*>(text));
  if (length >= static_cast<size_t>(INT_MAX))
    throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kCannotAllocate);
  buffer_ = static_cast<unsigned char*>(std::malloc(length + 1));
  if (!buffer_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kCannotAllocate);
  std::memcpy(buffer_, text, length + 1);
  buffer_length_ = static_cast<int>(length + 1);
  encoded_length_ = static_cast<int>(length);
  encoded_ = true;
}

const unsigned char* CppSQLite3Binary::getEncoded() {
  if (!encoded_) {
    // Encoding grows the text, so it is written into a fresh buffer. Bytes decoded from a text
    // of elsewhere (one with raw apostrophes, say) may need more room than that text had.
    if (!buffer_) allocBuffer(0);
    const long long needed = (static_cast<long long>(binary_length_) * 257) / 254 + 3;
    const long long size = needed > buffer_length_ ? needed : buffer_length_;
    if (size > INT_MAX)
      throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kCannotAllocate);
    unsigned char* out = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    if (!out) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kCannotAllocate);
    encoded_length_ = Encode(buffer_, binary_length_, out);
    std::free(buffer_);
    buffer_ = out;
    buffer_length_ = static_cast<int>(size);
    encoded_ = true;
  }
  return buffer_;
}

const unsigned char* CppSQLite3Binary::getBinary() {
  if (encoded_) {
    const int length = Decode(buffer_);
    if (length < 0) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kCannotDecode);
    binary_length_ = length;
    encoded_ = false;
  }
  return buffer_;
}

int CppSQLite3Binary::getBinaryLength() {
  getBinary();
  return binary_length_;
}

unsigned char* CppSQLite3Binary::allocBuffer(int length) {
  clear();
  // Computed wide: a length near INT_MAX must fail, not wrap to a small buffer.
  const long long size = length < 0 ? -1 : (static_cast<long long>(length) * 257) / 254 + 3;
  if (size < 0 || size > INT_MAX)
    throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kCannotAllocate);
  buffer_ = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
  if (!buffer_) throw CppSQLite3Exception(CPPSQLITE_ERROR, wrapper_errors::kCannotAllocate);
  buffer_length_ = static_cast<int>(size);
  binary_length_ = length;
  encoded_ = false;
  return buffer_;
}

void CppSQLite3Binary::clear() {
  std::free(buffer_);
  buffer_ = nullptr;
  buffer_length_ = 0;
  binary_length_ = 0;
  encoded_length_ = -1;
  encoded_ = false;
}

}  // namespace storage

#include "storage/cache_database/blob_compression.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace storage {

namespace {

// The zlib release the stored streams were first written with; zlib's init calls check only
// its major number, and the stream format has not changed since.
const char kZlibVersion[] = "1.2.3";
const int kCompressionLevel = 9;
// Expansion works in small steps: the texts are a few kilobytes of WHOIS summary.
const unsigned int kInflateStep = 16;

// More than zlib's bound for one deflate call with Z_FINISH, so one call finishes the stream.
unsigned int CompressedCapacity(unsigned int length) {
  return static_cast<unsigned int>(static_cast<double>(length) * 1.001) + 14;
}

// Ends the inflate stream however the expansion leaves it.
class InflateStream {
 public:
  explicit InflateStream(z_stream* stream) : stream_(stream) {}
  ~InflateStream() { inflateEnd(stream_); }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

 private:
  z_stream* stream_;
};

}  // namespace

int CompressText(const char** text, unsigned char** out, unsigned int* outLength) {
  if (!out || !outLength) return Z_STREAM_ERROR;
  *out = nullptr;
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  int result =
      deflateInit_(&stream, kCompressionLevel, kZlibVersion, static_cast<int>(sizeof(z_stream)));
  if (result != Z_OK) return result;

  const char* chars = (text && *text) ? *text : "";
  const unsigned int length = static_cast<unsigned int>(std::strlen(chars));
  const unsigned int capacity = CompressedCapacity(length);
  unsigned char* buffer = new (std::nothrow) unsigned char[capacity];
  if (!buffer) {
    deflateEnd(&stream);
    return -1;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chars));
  stream.avail_in = length;
  stream.next_out = buffer;
  stream.avail_out = capacity;
  result = deflate(&stream, Z_FINISH);
  const unsigned int produced = capacity - stream.avail_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) {
    // Cannot happen with the capacity above; a stream without its end would be unreadable.
    delete[] buffer;
    return Z_BUF_ERROR;
  }
  *out = buffer;
  *outLength = produced;
  return Z_OK;
}

int DecompressText(const unsigned char** data, unsigned int* length, base::RefStringA* out) {
  if (!out) return Z_STREAM_ERROR;
  out->Empty();
  const unsigned char* bytes = data ? *data : nullptr;
  const unsigned int available = (bytes && length) ? *length : 0;
  if (available == 0) return Z_OK;  // a NULL or empty column stands for the empty text

  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  int result = inflateInit_(&stream, kZlibVersion, static_cast<int>(sizeof(z_stream)));
  if (result != Z_OK) return result;
  InflateStream end(&stream);

  unsigned char* step = new (std::nothrow) unsigned char[kInflateStep];
  if (!step) return -1;
  struct StepBuffer {
    unsigned char* p;
    ~StepBuffer() { delete[] p; }
  } release{step};

  stream.next_in = const_cast<Bytef*>(bytes);
  stream.avail_in = available;
  bool ended = false;
  try {
    for (;;) {
      stream.next_out = step;
      stream.avail_out = kInflateStep;
      result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_MEM_ERROR || result == Z_DATA_ERROR) return result;
      if (result == Z_NEED_DICT) return Z_DATA_ERROR;
      if (result == Z_STREAM_END) ended = true;
      const unsigned int produced = kInflateStep - stream.avail_out;
      out->Append(reinterpret_cast<const char*>(step), static_cast<int>(produced));
      if (produced < kInflateStep) break;
    }
  } catch (const std::bad_alloc&) {
    return Z_MEM_ERROR;
  }
  // Input that runs out before the stream's end is a damaged blob, not a shorter text.
  return ended ? Z_OK : Z_DATA_ERROR;
}

}  // namespace storage

// Bytes written as a zero-terminated text that SQL can carry between quotes: an offset byte
// chosen so that few bytes need an escape, then every byte minus the offset, with 0, 1 and the
// apostrophe written as two-byte escapes.
#pragma once

namespace storage {

class CppSQLite3Binary {
 public:
  CppSQLite3Binary();
  ~CppSQLite3Binary();
  CppSQLite3Binary(const CppSQLite3Binary&) = delete;
  CppSQLite3Binary& operator=(const CppSQLite3Binary&) = delete;

  void setBinary(const unsigned char* bytes, int length);
  void setEncoded(const unsigned char* text);
  const unsigned char* getEncoded();
  const unsigned char* getBinary();
  int getBinaryLength();
  // Room for length bytes and their encoding; the old buffer is released.
  unsigned char* allocBuffer(int length);
  void clear();

 private:
  unsigned char* buffer_;  // malloc/free
  int binary_length_;
  int buffer_length_;
  int encoded_length_;
  bool encoded_;
};

}  // namespace storage

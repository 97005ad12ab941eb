// The failures of the popularity query, its download and the parse of the result page, each
// an integer code. They never leave the popularity query: its caller turns every one into
// "popularity unknown".
#pragma once

#include <cstdint>
#include <exception>

namespace InternetServices {

enum InternetErrorCode : int32_t {
  kInternetBadUrl = 2,           // the URL cannot be canonicalised, or the GET not opened
  kInternetNoMemory = 3,         // the data buffer cannot be allocated or enlarged
  kInternetNoSession = 4,        // the internet session cannot be opened
  kInternetInvalidPath = 5,      // canonicalisation: ERROR_BAD_PATHNAME or an invalid URL
  kInternetProxyFailed = 6,      // the proxy cannot be set
  kInternetNoConnection = 7,     // the connection cannot be opened
  kInternetSendFailed = 8,       // the request cannot be sent
  kInternetBadResponse = 9,      // no status, a status other than 200, or a failed read
  kInternetNoResultCount = 12,   // the result page holds no count
};

class CISException : public std::exception {
 public:
  explicit CISException(int32_t code) : code_(code) {}
  int32_t GetCode() const { return code_; }
  const char* what() const noexcept override { return "internet service failure"; }

 private:
  int32_t code_;
};

}  // namespace InternetServices

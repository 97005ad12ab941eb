// Hexadecimal helpers of the checksum and cipher tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_hex {

// Two digits make one byte and an odd last digit is dropped: "abc" gives just 0xAB. std::stoi
// throws on a pair such as "zz".
inline std::vector<uint8_t> Bytes(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Digits come out in lower case, so expected strings must be too.
inline std::string Hex(const uint8_t* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

}  // namespace test_hex

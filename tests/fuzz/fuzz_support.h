// What the fuzz targets share: turning the fuzzer's bytes into the texts the code under test
// takes, and a check that stops the run on a broken invariant. Single-threaded; nothing here
// keeps state between inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mail/links/link_collection.h"

namespace fuzz {

// Reports the failed invariant on standard error and aborts, so that libFuzzer keeps the
// input as a crash reproducer.
[[noreturn]] void Fail(const char* file, int line, const char* condition, const char* detail);

// The texts of one mail part, as the mail client hands them over, are UTF-16. The bytes are
// read as UTF-8 (surrogate code points included, so that unpaired surrogates can be written)
// and every code point beyond the basic plane becomes a surrogate pair; a byte that starts
// no valid sequence stands for itself (Latin-1). So plain-text seeds stay readable and every
// sequence of 16-bit units can still be reached.
std::wstring WideFromBytes(const uint8_t* data, size_t size);

// The length (1 to 4) of the UTF-8 sequence at data, and its code point in *code; 0 when no
// valid sequence starts there. With surrogates, the code points U+D800 to U+DFFF (which valid
// UTF-8 never holds) are accepted too.
size_t DecodeUtf8(const uint8_t* data, size_t size, bool surrogates, uint32_t* code);

// Checks a LinkCollection after MarkLinks: the counts agree with the records, every domain is
// a suffix of its host that starts behind a full stop, indexes are distinct and in range, and
// every walk (domains, their links, the collection's link cursor, domain and host pairs)
// gives the same records.
void CheckLinkCollection(mail::LinkCollection& links);

// Whether `domain` ends `host` and either is all of it or starts just behind a full stop.
template <typename Char>
bool IsDomainOfHost(std::basic_string_view<Char> host, std::basic_string_view<Char> domain) {
  if (domain.empty() || domain.size() > host.size()) return false;
  if (host.substr(host.size() - domain.size()) != domain) return false;
  return domain.size() == host.size() || host[host.size() - domain.size() - 1] == Char('.');
}

}  // namespace fuzz

#define FUZZ_CHECK(condition)                                             \
  do {                                                                    \
    if (!(condition)) ::fuzz::Fail(__FILE__, __LINE__, #condition, "");   \
  } while (0)
#define FUZZ_CHECK_MSG(condition, detail)                                   \
  do {                                                                      \
    if (!(condition)) ::fuzz::Fail(__FILE__, __LINE__, #condition, detail); \
  } while (0)

// The WHOIS library "Tessilyn.dll", beside the component: it answers WHOIS queries and gives
// localized country names. Its one export is CreateWhoisSession; everything else is a virtual
// member function of an object it makes. The library is a binary of its own, so these classes
// are a binary interface and their layout is fixed:
//   - the slots are the declared operations in declaration order; there is no virtual
//     destructor (the Itanium ABI would give it two slots): objects are given back with their
//     Release, and the destructors here are protected so that nobody deletes one directly;
//   - member functions are thiscall, the export is cdecl;
//   - texts are 8-bit and terminated, owned by the giving object until it is released; callers
//     treat NULL as empty;
//   - the library and the component share one C++ runtime (libgcc_s, libstdc++), so an
//     exception thrown by Query reaches the caller and CountryNames passes std::string.
//
// Threads: a session is used by one thread at a time (the worker's for queries, the user
// interface's for country names); a CountryNames object may be read by several threads under
// its holder's lock. A contact and its address belong to their result and go with it.
#pragma once

#include <cstdint>
#include <string>

#if defined(_WIN32) && defined(__i386__)
#define BAITWARD_WHOIS_CALL __attribute__((thiscall))
#define BAITWARD_WHOIS_EXPORT_CALL __attribute__((cdecl))
#else
#define BAITWARD_WHOIS_CALL
#define BAITWARD_WHOIS_EXPORT_CALL
#endif

namespace engine {

class WhoisAddress {
 public:
  virtual const char* BAITWARD_WHOIS_CALL GetPart1() const = 0;
  virtual const char* BAITWARD_WHOIS_CALL GetPart2() const = 0;
  virtual const char* BAITWARD_WHOIS_CALL GetPart3() const = 0;
  virtual const char* BAITWARD_WHOIS_CALL GetFullText() const = 0;

 protected:
  ~WhoisAddress() = default;
};

// The owner of a domain as the WHOIS answer names it.
class WhoisContact {
 public:
  virtual const char* BAITWARD_WHOIS_CALL GetName() const = 0;
  virtual const char* BAITWARD_WHOIS_CALL GetOrganisation() const = 0;
  virtual const WhoisAddress* BAITWARD_WHOIS_CALL GetAddress() const = 0;
  virtual const char* BAITWARD_WHOIS_CALL GetCountryCode() const = 0;

 protected:
  ~WhoisContact() = default;
};

class WhoisResult {
 public:
  virtual void BAITWARD_WHOIS_CALL Release() = 0;
  virtual const char* BAITWARD_WHOIS_CALL GetDomainName() const = 0;
  virtual const WhoisContact* BAITWARD_WHOIS_CALL GetOwner() const = 0;
  // The server's whole answer.
  virtual const char* BAITWARD_WHOIS_CALL GetRawText() const = 0;

 protected:
  ~WhoisResult() = default;
};

// Country names in one language, keyed by ISO 3166 two-letter code.
class CountryNames {
 public:
  virtual void BAITWARD_WHOIS_CALL Release() = 0;
  // Empty when the code is unknown; the reference lives as long as the object.
  virtual const std::string& BAITWARD_WHOIS_CALL GetName(const std::string& isoCode) const = 0;

 protected:
  ~CountryNames() = default;
};

class WhoisSession {
 public:
  virtual void BAITWARD_WHOIS_CALL Release() = 0;
  virtual void BAITWARD_WHOIS_CALL ResetConnection() = 0;
  virtual void BAITWARD_WHOIS_CALL SetProxy(const char* host, uint16_t port) = 0;
  // NULL when the domain is unknown or the query failed; may throw. The caller releases the
  // result.
  virtual WhoisResult* BAITWARD_WHOIS_CALL Query(const char* domain) = 0;
  // The names in the primary language of languageId, or NULL when the library has none in it.
  // The two further arguments are always 0. The object outlives the session that made it.
  virtual CountryNames* BAITWARD_WHOIS_CALL CreateCountryNames(uint16_t languageId, int32_t,
                                                               int32_t) = 0;

 protected:
  ~WhoisSession() = default;
};

// The library's export, looked up by this name; NULL when no session can be made.
using CreateWhoisSessionFunction = WhoisSession* (BAITWARD_WHOIS_EXPORT_CALL*)();
inline constexpr char kCreateWhoisSessionExport[] = "CreateWhoisSession";
inline constexpr char kWhoisLibraryFileName[] = "Tessilyn.dll";

}  // namespace engine

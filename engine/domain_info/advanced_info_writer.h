// The writer of the domain-information document "advancedinfo": what a WHOIS query found
// about a registrable domain, as the cache stores it (compressed) and the report windows read
// it back. The document is 8-bit text declared as ISO-8859-1, one element a line, indented
// with tabs, every line ending with "\n" but the last:
//
//   <?xml version="1.0" encoding="ISO-8859-1" ?>
//   <!DOCTYPE advancedinfo SYSTEM "advancedinfo.dtd">
//   <advancedinfo>
//   \t<domain>
//   \t\t<name>NAME</name>
//   \t\t<countrycode>CODE</countrycode>        (only when the owner has a code)
//   \t\t<time>YYYY-MM-DD hh:mm:ss</time>       (only when the local time could be made)
//   \t\t<owner>
//   \t\t\t<whois>
//   \t\t\t\t<whoisname><![CDATA[NAME]]></whoisname>
//   \t\t\t\t<whoisaddress><![CDATA[ADDRESS]]></whoisaddress>
//   \t\t\t</whois>
//   \t\t</owner>
//   <plainresponse><![CDATA[RAW ANSWER]]></plainresponse>
//   \t</domain>
//   </advancedinfo>
//
// The WHOIS texts come from outside, so they are written so that they cannot break the
// document or add elements to it: "&", "<" and ">" in name and countrycode become entity
// references; a "]]>" inside a CDATA text is split across two sections ("]]]]><![CDATA[>"
// reads back as "]]>"); bytes below 0x20 other than tab, LF and CR, which XML does not allow
// at all, become blanks. Texts without such characters are written byte for byte.
//
// Runs on the worker thread; uses only its arguments and localtime.
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/check_engine/whois_library.h"

namespace engine {

enum AdvancedInfoResult : int32_t {
  kAdvancedInfoBuilt = 0,
  kAdvancedInfoNoData = -4,  // no result, no raw answer, or no name at all
};

// On kAdvancedInfoBuilt *document is a new array (delete[]); otherwise it is null. The name
// written is the result's domain name, or domain when that is empty. NULL objects and texts
// of the result count as empty.
[[nodiscard]] AdvancedInfoResult BuildAdvancedInfoXml(const WhoisResult* result,
                                                      char** document, const char* domain);

// The local time "year-MM-DD hh:mm:ss" (every field but the year two digits) as a new array
// of 32 bytes (delete[]); false, with *text null, for time 0 or a time localtime cannot
// convert. The form without a time uses the current time.
[[nodiscard]] bool FormatLocalTime(time_t time, char** text);
[[nodiscard]] bool FormatLocalTime(char** text);

}  // namespace engine

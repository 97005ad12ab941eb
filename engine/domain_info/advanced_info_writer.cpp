/*
 * Turns a WHOIS result into the XML text by appending to one string from top to bottom, then hands
 * out a copy as a plain array. Texts that come from the result pass through one of two filters:
 * AppendEscaped for ordinary element content and AppendCdata for CDATA sections. Missing optional
 * data leaves out an element or leaves its section empty; only a missing raw answer or name stops
 * the build.
 */
#include "engine/domain_info/advanced_info_writer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

constexpr size_t kTimeTextSize = 32;

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// Bytes XML allows nowhere (every control byte but tab, LF and CR) are written as blanks.
char XmlSafeByte(char c) {
  // Where char is signed, a Latin-1 letter such as 0xE4 is negative and would pass the test for
  // control bytes; the unsigned value keeps it.
  const unsigned char u = static_cast<unsigned char>(c);
  if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') return ' ';
  return c;
}

// Element content: markup characters become entity references.
void AppendEscaped(std::string* out, const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) {
    switch (*p) {
      case '&': out->append("&amp;"); break;
      case '<': out->append("&lt;"); break;
      case '>': out->append("&gt;"); break;
      default: out->push_back(XmlSafeByte(*p));
    }
  }
}

// The content of a CDATA section whose "<![CDATA[" the caller wrote and whose "]]>" it
// writes: every "]]>" of the text closes the section after "]]" and opens the next before ">".
void AppendCdata(std::string* out, const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) {
    // "a]]>b" becomes "a]]]]><![CDATA[>b", that is, the sections "a]]" and ">b". The tests stop at
    // the first mismatch, so they do not read past the terminator.
    if (p[0] == ']' && p[1] == ']' && p[2] == '>') {
      out->append("]]]]><![CDATA[>");
      // With the loop's own step this passes all three bytes.
      p += 2;
      continue;
    }
    out->push_back(XmlSafeByte(*p));
  }
}

}  // namespace

AdvancedInfoResult BuildAdvancedInfoXml(const WhoisResult* result, char** document,
                                        const char* domain) {
  // Cleared before the checks, so that every early return leaves the caller with null.
  if (document != nullptr) *document = nullptr;
  if (result == nullptr || document == nullptr) return kAdvancedInfoNoData;
  const char* raw = result->GetRawText();
  if (IsEmpty(raw)) return kAdvancedInfoNoData;
  const char* name = result->GetDomainName();
  if (IsEmpty(name)) name = domain;
  if (name == nullptr) return kAdvancedInfoNoData;

  // A missing owner makes the four values below null, which the later checks treat like empty
  // texts.
  const WhoisContact* owner = result->GetOwner();
  const char* countryCode = owner != nullptr ? owner->GetCountryCode() : nullptr;
  const char* person = owner != nullptr ? owner->GetName() : nullptr;
  const char* organisation = owner != nullptr ? owner->GetOrganisation() : nullptr;
  const WhoisAddress* address = owner != nullptr ? owner->GetAddress() : nullptr;

  std::string xml;
  // Room for the markup and the raw answer, to spare reallocations; the string still grows when
  // escapes or long contacts need more.
  xml.reserve(512 + strlen(raw));
  xml.append("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n");
  xml.append("<!DOCTYPE advancedinfo SYSTEM \"advancedinfo.dtd\">\n");
  xml.append("<advancedinfo>\n");
  xml.append("\t<domain>\n");
  xml.append("\t\t<name>");
  AppendEscaped(&xml, name);
  xml.append("</name>\n");
  if (!IsEmpty(countryCode)) {
    xml.append("\t\t<countrycode>");
    AppendEscaped(&xml, countryCode);
    xml.append("</countrycode>\n");
  }
  char* timeText = nullptr;
  if (FormatLocalTime(&timeText)) {
    // Takes the array over at once, so it is freed even if an append throws. The text holds only
    // digits and separators and needs no escaping.
    std::unique_ptr<char[]> owned(timeText);
    xml.append("\t\t<time>").append(owned.get()).append("</time>\n");
  }
  xml.append("\t\t<owner>\n");
  xml.append("\t\t\t<whois>\n");
  xml.append("\t\t\t\t<whoisname><![CDATA[");
  // The person is preferred and the organisation stands in. With person "A" and organisation "B"
  // the name is "A" and the address starts with the line "B"; with "B" alone the name is "B" and
  // the address does not repeat it.
  if (!IsEmpty(person)) {
    AppendCdata(&xml, person);
  } else if (!IsEmpty(organisation)) {
    AppendCdata(&xml, organisation);
  }
  xml.append("]]></whoisname>\n");
  xml.append("\t\t\t\t<whoisaddress><![CDATA[");
  // The person went into the name: the organisation leads the address so it is not lost.
  if (!IsEmpty(person) && !IsEmpty(organisation)) {
    AppendCdata(&xml, organisation);
    xml.push_back('\n');
  }
  if (address != nullptr) {
    const char* fullText = address->GetFullText();
    // A full text replaces the parts. Otherwise "Main St 1", "12345" and "Town" give "Main St 1",
    // a line feed, then "12345 Town"; each separator is written with the part before it, so an
    // absent part leaves no gap.
    if (!IsEmpty(fullText)) {
      AppendCdata(&xml, fullText);
    } else {
      const char* part1 = address->GetPart1();
      const char* part2 = address->GetPart2();
      const char* part3 = address->GetPart3();
      if (!IsEmpty(part1)) {
        AppendCdata(&xml, part1);
        xml.push_back('\n');
      }
      if (!IsEmpty(part2)) {
        AppendCdata(&xml, part2);
        xml.push_back(' ');
      }
      if (!IsEmpty(part3)) AppendCdata(&xml, part3);
    }
  }
  xml.append("]]></whoisaddress>\n");
  xml.append("\t\t\t</whois>\n");
  xml.append("\t\t</owner>\n");
  xml.append("<plainresponse><![CDATA[");
  AppendCdata(&xml, raw);
  xml.append("]]></plainresponse>\n");
  xml.append("\t</domain>\n");
  xml.append("</advancedinfo>");

  // The extra byte takes the terminator that c_str() supplies.
  char* copy = new char[xml.size() + 1];
  memcpy(copy, xml.c_str(), xml.size() + 1);
  *document = copy;
  return kAdvancedInfoBuilt;
}

bool FormatLocalTime(time_t time, char** text) {
  if (text == nullptr) return false;
  *text = nullptr;
  if (time == 0) return false;
  // localtime returns storage that later calls overwrite, so the fields are formatted right away
  // and the pointer is not kept.
  const struct tm* local = localtime(&time);
  if (local == nullptr) return false;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kTimeTextSize]);
  if (!buffer) return false;
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 print as "2024-01". A four-digit year
  // needs 19 characters and the terminator, well within the buffer.
  snprintf(buffer.get(), kTimeTextSize, "%d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900,
           local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
  *text = buffer.release();
  return true;
}

bool FormatLocalTime(char** text) { return FormatLocalTime(::time(nullptr), text); }

}  // namespace engine

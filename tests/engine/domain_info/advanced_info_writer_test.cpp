/*
 * Turns WHOIS results into advancedinfo XML and checks the text byte by byte, then by reading it
 * back. Fake results supply the owner, address and raw answer; Build runs the writer, checks the
 * form of the time line and removes it, because its value changes from run to run. The remaining
 * text is compared with the output of Document. A further test passes the writer's output to the
 * reader, so the two must agree on escaping and structure. The last test covers the local-time
 * text on its own.
 */
#include "engine/domain_info/advanced_info_writer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <regex>
#include <string>

#include "engine/domain_info/advanced_info_reader.h"
#include "foundation/base/ansi_text.h"
#include "tests/engine/domain_info/fake_whois.h"

namespace engine {
namespace {

using testing_whois::FakeContact;
using testing_whois::FakeResult;
using testing_whois::FakeWhois;

// The document as it must be written, without its time line.
std::string Document(const std::string& name, const char* code, const std::string& whoisname,
                     const std::string& address, const std::string& raw) {
  // The arguments are inserted as they are, so a caller passes the name, code and CDATA texts in
  // the escaped form it expects. The owner block is present even when both of its texts are empty.
  std::string d =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
      "<!DOCTYPE advancedinfo SYSTEM \"advancedinfo.dtd\">\n"
      "<advancedinfo>\n"
      "\t<domain>\n"
      "\t\t<name>" + name + "</name>\n";
  // A null code means the line is missing altogether, not present and empty.
  if (code != nullptr) d += std::string("\t\t<countrycode>") + code + "</countrycode>\n";
  d += "\t\t<owner>\n"
       "\t\t\t<whois>\n"
       "\t\t\t\t<whoisname><![CDATA[" + whoisname + "]]></whoisname>\n"
       "\t\t\t\t<whoisaddress><![CDATA[" + address + "]]></whoisaddress>\n"
       "\t\t\t</whois>\n"
       "\t\t</owner>\n"
       "<plainresponse><![CDATA[" + raw + "]]></plainresponse>\n"
       "\t</domain>\n"
       "</advancedinfo>";
  return d;
}

// Builds, checks the time line's form and hands back the document without it.
std::string Build(const WhoisResult* result, const char* asked, AdvancedInfoResult* code) {
  // The pointer starts with a value that is not null, so the check below proves that a refusing
  // writer sets it to null and does not merely leave it alone.
  char* document = reinterpret_cast<char*>(1);
  *code = BuildAdvancedInfoXml(result, &document, asked);
  if (*code != kAdvancedInfoBuilt) {
    EXPECT_EQ(nullptr, document);
    return std::string();
  }
  // The document is an array the caller must free with delete[]; this owner does so on every path
  // from here.
  std::unique_ptr<char[]> owned(document);
  std::string text(document);
  static const std::regex kTimeLine(
      "\t\t<time>[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}</time>\n");
  std::smatch match;
  EXPECT_TRUE(std::regex_search(text, match, kTimeLine)) << "time line";
  // Only the one matching line is cut out. If none matches, the text stays whole and the missing
  // time line has already been reported.
  if (!match.empty()) text.erase(match.position(0), match.length(0));
  return text;
}

TEST(AdvancedInfoWriterTest, WritesTheOwnerAsTheResultGivesIt) {
  const std::string name255(255, 'n');
  const std::string name256(256, 'n');
  // The fields up to code are what the fakes answer, and the last three are the texts expected in
  // the document. An empty text counts as missing: an empty domain name falls back to the name
  // asked for, and an empty full address falls back to the parts. Part 1 gets its own line and
  // parts 2 and 3 share the next, so Road 1, 12345 and Town become "Road 1\n12345 Town". An
  // organisation goes in front of the address only when there is also a person; alone it becomes
  // the name and is not repeated.
  struct Case {
    const char* what;
    const char* domainName;
    const char* asked;
    const char* person;
    const char* organisation;
    const char* fullText;
    const char* part1;
    const char* part2;
    const char* part3;
    const char* code;
    std::string name, whoisname, address;
  } cases[] = {
      {"empty domain name: the name asked for", "", "asked.example", "Ann", nullptr, "Road 1",
       nullptr, nullptr, nullptr, "DE", "asked.example", "Ann", "Road 1"},
      {"person and organisation: organisation leads the address", "a.example", "x", "Ann",
       "Acme Ltd", "Road 1\nTown", nullptr, nullptr, nullptr, "DE", "a.example", "Ann",
       "Acme Ltd\nRoad 1\nTown"},
      {"only an organisation: it is the name", "a.example", "x", "", "Acme Ltd", "Road 1",
       nullptr, nullptr, nullptr, "DE", "a.example", "Acme Ltd", "Road 1"},
      {"parts 2 and 3 only", "a.example", "x", "Ann", nullptr, nullptr, nullptr, "12345",
       "Town", "DE", "a.example", "Ann", "12345 Town"},
      {"all three parts", "a.example", "x", "Ann", nullptr, "", "Road 1", "12345", "Town",
       "DE", "a.example", "Ann", "Road 1\n12345 Town"},
      {"the whole text wins over the parts", "a.example", "x", "Ann", nullptr, "Whole",
       "Road 1", "12345", "Town", "DE", "a.example", "Ann", "Whole"},
      {"no country code: no line", "a.example", "x", "Ann", nullptr, "Road 1", nullptr,
       nullptr, nullptr, nullptr, "a.example", "Ann", "Road 1"},
      {"empty country code: no line", "a.example", "x", "Ann", nullptr, "Road 1", nullptr,
       nullptr, nullptr, "", "a.example", "Ann", "Road 1"},
      {"nothing about the owner", "a.example", "x", nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr, "a.example", "", ""},
      {"255-character name", name255.c_str(), "x", "Ann", nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr, name255, "Ann", ""},
      {"256-character name is written all the same", name256.c_str(), "x", "Ann", nullptr,
       nullptr, nullptr, nullptr, nullptr, nullptr, name256, "Ann", ""},
      {"markup in the name becomes references", "a&b<c>.example", "x", "Ann", nullptr,
       nullptr, nullptr, nullptr, nullptr, nullptr, "a&amp;b&lt;c&gt;.example", "Ann", ""},
      {"a country code cannot add elements", "a.example", "x", "Ann", nullptr, nullptr,
       nullptr, nullptr, nullptr, "DE</countrycode><countrycode>US",
       "a.example", "Ann", ""},
      {"]]> in a CDATA text is split", "a.example", "x", "A]]>B", nullptr, "x]]>y]]>",
       nullptr, nullptr, nullptr, nullptr, "a.example", "A]]]]><![CDATA[>B",
       "x]]]]><![CDATA[>y]]]]><![CDATA[>"},
      {"control bytes become blanks, tab LF CR stay", "a.example", "x", "A\x01" "B\x0C" "C",
       nullptr, "\tRoad\r\n1\x1F", nullptr, nullptr, nullptr, nullptr, "a.example", "A B C",
       "\tRoad\r\n1 "},
      {"8-bit bytes stay", "m\xfcller.example", "x", "J\xfcrgen", nullptr, "Stra\xdf" "e",
       nullptr, nullptr, nullptr, "DE", "m\xfcller.example", "J\xfcrgen", "Stra\xdf" "e"},
  };
  for (const Case& c : cases) {
    // Only the address of the result is passed on, so the writer must reach the owner and the
    // address through it.
    FakeWhois whois;
    whois.address.fullText = c.fullText;
    whois.address.part1 = c.part1;
    whois.address.part2 = c.part2;
    whois.address.part3 = c.part3;
    whois.owner.name = c.person;
    whois.owner.organisation = c.organisation;
    whois.owner.countryCode = c.code;
    whois.result.domainName = c.domainName;
    whois.result.rawText = "raw answer";
    AdvancedInfoResult code;
    const std::string document = Build(&whois.result, c.asked, &code);
    ASSERT_EQ(kAdvancedInfoBuilt, code) << c.what;
    // The expected code is worked out here, not in the table. Anything other than DE is taken to
    // be the row with markup, so a new row with a third code needs its own escaped form here.
    std::string escapedCode;
    if (c.code != nullptr && c.code[0] != '\0') {
      escapedCode = std::string(c.code) == "DE" ? "DE"
                                                : "DE&lt;/countrycode&gt;&lt;countrycode&gt;US";
    }
    // An empty code in the table becomes a null argument, because the writer must leave the line
    // out for an empty code just as for a missing one.
    EXPECT_EQ(Document(c.name, escapedCode.empty() ? nullptr : escapedCode.c_str(),
                       c.whoisname, c.address, "raw answer"),
              document)
        << c.what;
  }
}

TEST(AdvancedInfoWriterTest, RefusesWithoutAnswerOrName) {
  FakeContact owner;
  owner.name = "Ann";
  struct Case {
    const char* what;
    // When false, the writer is given a null result and the other columns have no effect.
    bool hasResult;
    const char* domainName;
    const char* asked;
    const char* raw;
  } cases[] = {
      {"no result", false, "a.example", "a.example", "raw"},
      {"no raw answer", true, "a.example", "a.example", nullptr},
      {"empty raw answer", true, "a.example", "a.example", ""},
      {"no name at all", true, nullptr, nullptr, "raw"},
      {"empty name and none asked", true, "", nullptr, "raw"},
  };
  for (const Case& c : cases) {
    FakeResult result;
    result.domainName = c.domainName;
    result.owner = &owner;
    result.rawText = c.raw;
    // The returned text is ignored because Build already checks that a refusal hands back no
    // document; only the result code is left to compare.
    AdvancedInfoResult code;
    (void)Build(c.hasResult ? &result : nullptr, c.asked, &code);
    EXPECT_EQ(kAdvancedInfoNoData, code) << c.what;
  }
  // A raw answer with a whole result around it: the raw text is written as it is.
  FakeResult result;
  // No owner is set and no name is asked for: the result's own domain name and raw text are enough
  // to build a document. The owner's texts are then empty, and CR LF and LF stay in the raw answer
  // as they came.
  result.domainName = "a.example";
  result.rawText = "Domain: a.example\r\nStatus: active\n";
  AdvancedInfoResult code;
  EXPECT_EQ(Document("a.example", nullptr, "", "", "Domain: a.example\r\nStatus: active\n"),
            Build(&result, nullptr, &code));
}

// Whatever the WHOIS texts hold, the document reads back with those texts (as the XML rules
// read them: CR LF as LF, control bytes as blanks).
TEST(AdvancedInfoWriterTest, EveryDocumentReadsBackWithItsTexts) {
  // Each row pairs the narrow texts given to the writer with the wide texts the reader must
  // return. A ]]> is written as ]]]]><![CDATA[>, which puts ]] at the end of one section and > at
  // the start of the next, and the reader must join them again. A text ending in ]] needs no
  // split: x]] is written as x]]]]>, and the section ends only at the last three characters.
  struct Case {
    const char* what;
    const char* name;
    const char* person;
    const char* fullText;
    const char* code;
    const char* raw;
    const wchar_t* wantName;
    const wchar_t* wantPerson;
    const wchar_t* wantAddress;
    const wchar_t* wantCode;
    const wchar_t* wantRaw;
  } cases[] = {
      {"ordinary texts", "a.example", "Ann", "Road 1\nTown", "DE", "raw", L"a.example", L"Ann",
       L"Road 1\nTown", L"DE", L"raw"},
      {"]]> everywhere", "a.example", "]]>", "]]>]]>", "DE", "x]]>y", L"a.example", L"]]>",
       L"]]>]]>", L"DE", L"x]]>y"},
      {"markup in name and code", "a&b<c>.example", "<b>&amp;", "</whoisaddress>",
       "DE</countrycode><countrycode>US", "<plainresponse>", L"a&b<c>.example", L"<b>&amp;",
       L"</whoisaddress>", L"DE</countrycode><countrycode>US", L"<plainresponse>"},
      {"form feed and 0x01", "a.example", "A\x0C" "B", "x\x01y", "DE", "r\x0Cr", L"a.example",
       L"A B", L"x y", L"DE", L"r r"},
      {"text ending in ]]", "a.example", "x]]", "y]", "DE", "z]]", L"a.example", L"x]]",
       L"y]", L"DE", L"z]]"},
  };
  for (const Case& c : cases) {
    FakeWhois whois;
    whois.address.fullText = c.fullText;
    whois.owner.name = c.person;
    whois.owner.countryCode = c.code;
    whois.result.domainName = c.name;
    whois.result.rawText = c.raw;
    char* document = nullptr;
    // The asked name can be null because every row has a domain name of its own.
    ASSERT_EQ(kAdvancedInfoBuilt, BuildAdvancedInfoXml(&whois.result, &document, nullptr))
        << c.what;
    std::unique_ptr<char[]> owned(document);
    // The writer produces narrow text and the reader takes wide text, so the document is widened
    // in between. The owner above keeps the narrow original until the end of the round.
    const base::RefStringW wide = base::WidenAnsiText(document, -1);
    DomainInfo info;
    DomainInfo* record = &info;
    ASSERT_TRUE(ParseAdvancedInfoXml(wide.GetString(), &record)) << c.what;
    EXPECT_STREQ(c.wantName, info.name.get()) << c.what;
    EXPECT_STREQ(c.wantCode, info.countryCode.get()) << c.what;
    ASSERT_TRUE(info.owner) << c.what;
    EXPECT_STREQ(c.wantPerson, info.owner->whoisname.get()) << c.what;
    EXPECT_STREQ(c.wantAddress, info.owner->whoisaddress.get()) << c.what;
    EXPECT_STREQ(c.wantRaw, info.plainResponse.get()) << c.what;
    // The writer fills in only the owner, so the reader must not find an administrative contact.
    EXPECT_FALSE(info.adminContact) << c.what;
  }
}

TEST(AdvancedInfoWriterTest, FormatsTheLocalTime) {
  // Single-digit values show that each field is padded to two digits. In struct tm the year counts
  // from 1900 and the month from 0, so month 1 is February and must be printed as 02.
  struct tm local = {};
  local.tm_year = 2001 - 1900;
  local.tm_mon = 1;
  local.tm_mday = 3;
  local.tm_hour = 4;
  local.tm_min = 5;
  local.tm_sec = 6;
  // A negative value lets mktime decide whether daylight saving time applies. Since mktime and the
  // formatting both use the local zone, the expected text is the same wherever the test runs.
  local.tm_isdst = -1;
  const time_t t = mktime(&local);
  char* text = nullptr;
  ASSERT_TRUE(FormatLocalTime(t, &text));
  std::unique_ptr<char[]> owned(text);
  EXPECT_STREQ("2001-02-03 04:05:06", text);

  struct Case {
    const char* what;
    time_t time;
  } failures[] = {
      {"time 0", 0},
      {"before 1970: localtime cannot convert it", -1},
  };
  for (const Case& c : failures) {
    // As in Build, a start value that is not null shows that a failure clears the output pointer.
    char* none = reinterpret_cast<char*>(1);
    // Time 0 is refused too, although it is a valid moment: it is treated as no time given.
    EXPECT_FALSE(FormatLocalTime(c.time, &none)) << c.what;
    EXPECT_EQ(nullptr, none) << c.what;
  }
  char* now = nullptr;
  ASSERT_TRUE(FormatLocalTime(&now)) << "current time";
  std::unique_ptr<char[]> ownedNow(now);
  // Only the length is fixed for the current time: ten characters for the date, one blank and
  // eight for the time make 19.
  EXPECT_EQ(19u, strlen(now));
}

}  // namespace
}  // namespace engine

// The version answer: the offered version's parse, the package size text and the reader of
// the autoUpdate document (through MSXML).
#include "engine/service/update_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/base/platform.h"

namespace {

using engine::UpdateInfo;

// The halves are given even for invalid texts, because the parser keeps what it completed before
// it stopped.
struct VersionCase {
  const char* what;
  const wchar_t* text;
  uint32_t high;
  uint32_t low;
  bool valid;
};

// A half is stored only when both of its numbers are good: "1.2.3" keeps 0x00010002 but drops the
// lone 3, and "1.65536.0.0" loses even the 1, since 65536 does not fit into 16 bits. The fourth
// number must also end the text, so a letter or a fifth number behind it leaves the low half at 0.
const VersionCase kVersions[] = {
    {"four numbers", L"1.2.3.5", 0x00010002, 0x00030005, true},
    {"two numbers: high part only", L"1.3", 0x00010003, 0, false},
    {"three numbers", L"1.2.3", 0x00010002, 0, false},
    {"characters after the fourth", L"1.2.3.4x", 0x00010002, 0, false},
    {"letters at the start", L"v1.2.3.4", 0, 0, false},
    {"letters after the first", L"1a.2.3.4", 0, 0, false},
    {"a fifth number", L"1.2.3.4.5", 0x00010002, 0, false},
    {"words at their limit", L"65535.65535.65535.65535", 0xFFFFFFFF, 0xFFFFFFFF, true},
    {"a number above a word stops", L"1.65536.0.0", 0, 0, false},
    {"a huge number stops", L"1.2.99999999999999999999.4", 0x00010002, 0, false},
    {"leading zeros", L"01.002.0003.4", 0x00010002, 0x00030004, true},
    {"empty", L"", 0, 0, false},
};

TEST(UpdateVersionTest, ParsesAtMostFourNumbers) {
  for (const VersionCase& c : kVersions) {
    SCOPED_TRACE(c.what);
    // A new record for each row, so the zeros expected after a failed parse can't be hidden by
    // values from the row before.
    UpdateInfo info;
    engine::ParseOfferedVersion(c.text, &info);
    EXPECT_EQ(info.offeredHigh, c.high);
    EXPECT_EQ(info.offeredLow, c.low);
    EXPECT_EQ(info.versionValid, c.valid);
  }
}

struct SizeCase {
  const char* what;
  const wchar_t* text;
  uint32_t size;
  const wchar_t* display;  // nullptr: no text
};

// A unit starts only above its limit: 1024 is still shown in bytes and 1048576 as 1024.0 kB. The
// largest size is 4095.999... MB and is rounded to 4096.0, while one byte more no longer fits and
// counts as 0. Unlike a version, a size keeps its leading digits, so "12ab" is 12. A size of 0
// gets no text.
const SizeCase kSizes[] = {
    {"3 MB", L"3145728", 3145728, L"3.0 MB"},
    {"2 kB", L"2048", 2048, L"2.0 kB"},
    {"exactly 1 kB shows bytes", L"1024", 1024, L"1024 B"},
    {"exactly 1 MB shows kB", L"1048576", 1048576, L"1024.0 kB"},
    {"a few bytes", L"7", 7, L"7 B"},
    {"the largest size", L"4294967295", 4294967295u, L"4096.0 MB"},
    {"past 32 bits", L"4294967296", 0, nullptr},
    {"zero", L"0", 0, nullptr},
    {"letters", L"big", 0, nullptr},
    {"digits then letters", L"12ab", 12, L"12 B"},
    {"empty", L"", 0, nullptr},
};

TEST(UpdateVersionTest, PackageSizeAndItsText) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.what);
    UpdateInfo info;
    engine::SetPackageSize(c.text, &info);
    EXPECT_EQ(info.packageSize, c.size);
    if (c.display) {
      // Stops the test on a null text before the comparison of the contents.
      ASSERT_NE(info.packageSizeText, nullptr);
      EXPECT_STREQ(info.packageSizeText, c.display);
    } else {
      EXPECT_EQ(info.packageSizeText, nullptr);
    }
  }
}

// Turns a null field into a text no row uses as a value, so a missing element is told from an
// empty one and a failure prints legibly.
std::wstring Text(const wchar_t* field) { return field ? field : L"<null>"; }

struct XmlCase {
  const char* what;
  const wchar_t* xml;
  bool result;
  const wchar_t* name;
  const wchar_t* version;
  const wchar_t* url;
  uint32_t size;
  bool valid;
};

// The result says only whether an autoUpdate element was found in a well-formed document. An empty
// one is therefore a success with null fields, and "one.two" is kept as text though it is no valid
// version. Elements are found at any depth below autoUpdate, the first of a name counts, and upper
// and lower case matter. After a failure the fields are still null.
const XmlCase kDocuments[] = {
    {"the whole answer",
     L"<?xml version=\"1.0\"?><autoUpdate><name>Baitward</name><version>1.2.3.5</version>"
     L"<updateUrl>https://www.example.com/setup.exe</updateUrl>"
     L"<packageSize>3145728</packageSize></autoUpdate>",
     true, L"Baitward", L"1.2.3.5", L"https://www.example.com/setup.exe", 3145728, true},
    {"autoUpdate below the document element, elements nested",
     L"<?xml version=\"1.0\"?><answer><x/><autoUpdate><info><name>N</name></info>"
     L"<version>2.0.0.0</version></autoUpdate></answer>",
     true, L"N", L"2.0.0.0", L"<null>", 0, true},
    {"the first element of a name wins",
     L"<autoUpdate><name>first</name><name>second</name></autoUpdate>", true, L"first",
     L"<null>", L"<null>", 0, false},
    {"missing elements stay empty", L"<autoUpdate/>", true, L"<null>", L"<null>", L"<null>",
     0, false},
    {"letters in version and size",
     L"<autoUpdate><version>one.two</version><packageSize>lots</packageSize></autoUpdate>",
     true, L"<null>", L"one.two", L"<null>", 0, false},
    {"CDATA and entities in the text",
     L"<autoUpdate><name><![CDATA[a<b]]>&amp;c</name></autoUpdate>", true, L"a<b&c",
     L"<null>", L"<null>", 0, false},
    {"no autoUpdate", L"<?xml version=\"1.0\"?><update><name>N</name></update>", false,
     L"<null>", L"<null>", L"<null>", 0, false},
    {"names are case-sensitive", L"<autoupdate><name>N</name></autoupdate>", false, L"<null>",
     L"<null>", L"<null>", 0, false},
    {"malformed", L"<autoUpdate><name>N</autoUpdate>", false, L"<null>", L"<null>", L"<null>",
     0, false},
    {"not XML", L"OK:0\n", false, L"<null>", L"<null>", L"<null>", 0, false},
    {"an external entity is not fetched",
     L"<?xml version=\"1.0\"?><!DOCTYPE autoUpdate [<!ENTITY x SYSTEM "
     L"\"http://127.0.0.1:9/x\">]><autoUpdate><name>N</name></autoUpdate>",
     true, L"N", L"<null>", L"<null>", 0, false},
};

TEST(UpdateXmlTest, ReadsTheAutoUpdateElements) {
  for (const XmlCase& c : kDocuments) {
    SCOPED_TRACE(c.what);
    UpdateInfo record;
    UpdateInfo* info = &record;
    // The reader takes a pointer to the record pointer, but the checks below read the record
    // itself. It must therefore fill the caller's record and not put a new one in its place.
    EXPECT_EQ(engine::ParseUpdateXml(c.xml, &info), c.result);
    EXPECT_EQ(Text(record.name), c.name);
    EXPECT_EQ(Text(record.versionText), c.version);
    EXPECT_EQ(Text(record.updateUrl), c.url);
    EXPECT_EQ(record.packageSize, c.size);
    EXPECT_EQ(record.versionValid, c.valid);
  }
}

// The record pointer is tested at both levels, as a null argument and as a pointer to null, and
// the document text is tested as null too.
TEST(UpdateXmlTest, NeedsARecordAndLeavesComAsItWas) {
  UpdateInfo* none = nullptr;
  EXPECT_FALSE(engine::ParseUpdateXml(L"<autoUpdate/>", &none));
  EXPECT_FALSE(engine::ParseUpdateXml(L"<autoUpdate/>", nullptr));
  UpdateInfo record;
  UpdateInfo* info = &record;
  EXPECT_FALSE(engine::ParseUpdateXml(nullptr, &info));
  // The reader initialised COM for itself and gave it back: a fresh initialisation succeeds
  // with S_OK, not S_FALSE.
  ASSERT_TRUE(engine::ParseUpdateXml(L"<autoUpdate/>", &info));
  const HRESULT hr = CoInitialize(nullptr);
  EXPECT_EQ(hr, S_OK);
  // Every successful CoInitialize needs its counterpart. S_FALSE also counts as success, so the
  // call is balanced even when the check above fails.
  if (SUCCEEDED(hr)) CoUninitialize();
}

}  // namespace

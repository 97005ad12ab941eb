/*
 * Checks the table of domain suffixes and the shared set filled from it. One test walks the table
 * and then compares the size of the set, where a repeated suffix would make it smaller; the other
 * takes the set through clearing, filling and lookup. A fill does nothing while the set is filled,
 * so both tests clear it first, and both leave it filled.
 */
#include "mail/links/domain_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace mail {

namespace {

TEST(DomainTableTest, TableHoldsItsSuffixesOnce) {
  size_t three_labels = 0;
  for (const char* entry : kSecondLevelDomains) {
    ASSERT_NE(nullptr, entry);
    size_t stops = 0;
    for (const char* p = entry; *p; ++p) {
      // Lookup is case-sensitive, as CO.UK below shows, so an entry with a capital would never
      // match a lower-case name.
      EXPECT_FALSE(*p >= 'A' && *p <= 'Z') << entry;
      if (*p == '.') ++stops;
    }
    EXPECT_TRUE(stops == 1 || stops == 2) << entry;
    if (stops == 2) ++three_labels;
  }
  EXPECT_EQ(2u, three_labels);
  EXPECT_STREQ("com.ac", kSecondLevelDomains[0]);
  EXPECT_STREQ("e164.arpa", kSecondLevelDomains[kSecondLevelDomainCount - 1]);

  ClearSecondLevelDomainSet();
  FillSecondLevelDomainSet();
  // No entry is repeated: the set holds all 938 suffixes.
  EXPECT_EQ(938u, SecondLevelDomainSetSize());
}

TEST(DomainTableTest, FillOnceAndClear) {
  ClearSecondLevelDomainSet();
  EXPECT_FALSE(IsSecondLevelDomainSetFilled());
  EXPECT_FALSE(IsSecondLevelDomain(L"co.uk"));

  FillSecondLevelDomainSet();
  EXPECT_TRUE(IsSecondLevelDomainSetFilled());
  EXPECT_TRUE(IsSecondLevelDomain(L"co.uk"));
  EXPECT_TRUE(IsSecondLevelDomain(L"lkd.co.im"));
  EXPECT_TRUE(IsSecondLevelDomain(L"chirurgiens-dentistes.fr"));
  EXPECT_FALSE(IsSecondLevelDomain(L"CO.UK"));
  EXPECT_FALSE(IsSecondLevelDomain(L"example.com"));
  // The length of 7 keeps the zero and the x, so a lookup that stopped at the zero would wrongly
  // find co.uk.
  EXPECT_FALSE(IsSecondLevelDomain(std::wstring(L"co.uk\0x", 7)));
  EXPECT_FALSE(IsSecondLevelDomain(L"co.\u00fck"));

  // A second fill while filled changes nothing.
  const char* const other[] = {"example.test"};
  FillSecondLevelDomainSet(other, 1);
  EXPECT_EQ(938u, SecondLevelDomainSetSize());
  EXPECT_FALSE(IsSecondLevelDomain(L"example.test"));

  ClearSecondLevelDomainSet();
  EXPECT_EQ(0u, SecondLevelDomainSetSize());
  FillSecondLevelDomainSet();
}

}  // namespace

}  // namespace mail

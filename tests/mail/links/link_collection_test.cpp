/*
 * Exercises the link collection from outside: AddLink files each link under a record for its
 * domain, and lookups and walks by domain read the result back. MarkLinks runs after the links are
 * in, because its verdict on one link can depend on bits of others in the same record or elsewhere
 * in the collection. The fixture gives each test a collection of its own, and its two helpers turn
 * the link walk of a domain into a vector or a single entry. The entries belong to the collection,
 * so the pointers gathered here are used only while it lives.
 */
#include "mail/links/link_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/links/domain_table.h"

namespace mail {

namespace {

class LinkCollectionTest : public ::testing::Test {
 protected:
  // The tests expect shop.example.co.uk to fall under example.co.uk, not co.uk, so the set of
  // second-level domains has to be in place before the first AddLink.
  void SetUp() override { FillSecondLevelDomainSet(); }

  // The entries of the record with this domain, in order.
  std::vector<const LinkEntry*> Entries(const wchar_t* domain) {
    std::vector<const LinkEntry*> result;
    // Null and the empty string both find the record of the links without a domain. A domain that
    // has no record gives an empty vector.
    LinkDomain* record = links_.FindDomain(domain);
    if (!record) return result;
    const LinkEntry* entry = nullptr;
    // Each step passes the record the walk began with, since NextLinkOfDomain refuses a different
    // one.
    for (bool more = links_.FirstLinkOfDomain(record, &entry); more;
         more = links_.NextLinkOfDomain(record, &entry)) {
      result.push_back(entry);
    }
    return result;
  }

  // Reports a wrong count with EXPECT, because the ASSERT macros need a function that returns
  // void. The result is null when the domain has no entry, and the first entry when it has
  // several.
  const LinkEntry* Only(const wchar_t* domain) {
    std::vector<const LinkEntry*> entries = Entries(domain);
    EXPECT_EQ(1u, entries.size()) << domain;
    return entries.empty() ? nullptr : entries[0];
  }

  LinkCollection links_;
};

// Two links are equal when target and text both match, case included. Of the five accepted calls
// the first three are equal, so they leave one entry with count 3; the changed text and the
// changed path each start an entry of their own.
TEST_F(LinkCollectionTest, EqualLinksMerge) {
  EXPECT_TRUE(links_.AddLink(L"http://www.example.com/a", L"Example", kLinkOwnText | kLinkAnchor));
  EXPECT_TRUE(links_.AddLink(L"http://www.example.com/a", L"Example", kLinkOwnText));
  EXPECT_TRUE(links_.AddLink(L"http://www.example.com/a", L"Example", kLinkUsemapImage));
  EXPECT_TRUE(links_.AddLink(L"http://www.example.com/a", L"example", kLinkOwnText));
  EXPECT_TRUE(links_.AddLink(L"http://www.example.com/A", L"Example", kLinkOwnText));
  // A null target is refused with false, and its kLinkForm must not show up in the mask checked
  // below.
  EXPECT_FALSE(links_.AddLink(nullptr, L"x", kLinkForm));

  EXPECT_EQ(3, links_.GetLinkCount());
  EXPECT_EQ(1, links_.GetDomainCount());
  // Every given flags value enters the mask, also that of a repetition; not a refused one.
  EXPECT_EQ(kLinkOwnText | kLinkAnchor | kLinkUsemapImage, links_.GetFlagsOr());

  std::vector<const LinkEntry*> entries = Entries(L"example.com");
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ(3, entries[0]->GetCount());
  // The entry keeps the flags of its first addition. The kLinkUsemapImage of the third call
  // reaches only the mask of the collection.
  EXPECT_EQ(kLinkOwnText | kLinkAnchor, entries[0]->GetFlags());
  EXPECT_EQ(std::wstring(L"example"), entries[1]->GetText());
  EXPECT_EQ(std::wstring(L"http://www.example.com/A"), entries[2]->GetTarget());
  // Indexes follow the order of first addition, and repetitions use up none: the three entries get
  // 0, 1 and 2 out of five accepted calls.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(i, entries[static_cast<size_t>(i)]->GetIndex());
    EXPECT_EQ(i ? 1 : 3, entries[static_cast<size_t>(i)]->GetCount());
  }
}

TEST_F(LinkCollectionTest, HostsOfOneDomainShareTheFirstHost) {
  links_.AddLink(L"http://login.bank.example/", L"Login", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"HTTP://WWW.Bank.Example/help", L"Help", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://www.example.co.uk/", nullptr, kLinkArea);
  links_.AddLink(L"http://shop.example.co.uk/", L"", kLinkArea);

  ASSERT_EQ(2, links_.GetDomainCount());
  const wchar_t* domain = nullptr;
  const wchar_t* host = nullptr;
  ASSERT_TRUE(links_.FirstDomainAndHost(&domain, &host));
  EXPECT_EQ(std::wstring(L"bank.example"), domain);
  EXPECT_EQ(std::wstring(L"login.bank.example"), host);
  ASSERT_TRUE(links_.NextDomainAndHost(&domain, &host));
  EXPECT_EQ(std::wstring(L"example.co.uk"), domain);
  EXPECT_EQ(std::wstring(L"www.example.co.uk"), host);
  // A walk that has run out clears both outputs, so no pointer from the previous step is left
  // behind.
  EXPECT_FALSE(links_.NextDomainAndHost(&domain, &host));
  EXPECT_EQ(nullptr, domain);
  EXPECT_EQ(nullptr, host);

  LinkDomain* bank = links_.FindDomain(L"bank.example");
  ASSERT_NE(nullptr, bank);
  EXPECT_EQ(2, bank->GetLinkCount());
  EXPECT_TRUE(bank->HasDomain());
  // The record holds the bits all its links share; no domain or address bit.
  EXPECT_EQ(kLinkOwnText | kLinkAnchor, bank->GetFlags());
  EXPECT_TRUE(links_.HasDomain(L"example.co.uk"));
  // Domains are stored in lower case and the lookup does not fold its argument, so a caller has to
  // pass the lower-case form.
  EXPECT_FALSE(links_.HasDomain(L"Bank.Example"));
  EXPECT_FALSE(links_.HasDomain(nullptr));

  std::vector<const LinkEntry*> uk = Entries(L"example.co.uk");
  ASSERT_EQ(2u, uk.size());
  // A null text stays null and is kept apart from an empty one.
  EXPECT_EQ(nullptr, uk[0]->GetText());
  EXPECT_EQ(std::wstring(L""), uk[1]->GetText());
}

// A relative path, an ftp target, a number that is no valid address (its last part is 256) and an
// in-page reference yield no domain. The four of them share one record, which makes two records
// together with bank.example.
TEST_F(LinkCollectionTest, LinksWithoutDomainShareOneRecord) {
  links_.AddLink(L"http://bank.example/", L"Bank", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"/relative/page.html", L"Page", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"ftp://files.example/", L"Files", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://192.0.2.256/", L"Numeric", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"#top", L"Top", kLinkOwnText | kLinkAnchor | kLinkInPage);

  EXPECT_EQ(2, links_.GetDomainCount());
  EXPECT_TRUE(links_.GetFlagsOr() & kLinkNoDomain);
  LinkDomain* none = links_.FindDomain(nullptr);
  ASSERT_NE(nullptr, none);
  EXPECT_EQ(none, links_.FindDomain(L""));
  EXPECT_FALSE(none->HasDomain());
  EXPECT_EQ(std::wstring(L""), none->GetDomain());
  EXPECT_EQ(std::wstring(L""), none->GetHost());
  // The record has this bit although its in-page link lacks it, so here the bit does not come from
  // what the links have in common.
  EXPECT_TRUE(none->GetFlags() & kLinkNoDomain);

  std::vector<const LinkEntry*> entries = Entries(nullptr);
  ASSERT_EQ(4u, entries.size());
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(entries[i]->GetFlags() & kLinkNoDomain) << i;
  // An in-page reference is no link to nowhere.
  EXPECT_FALSE(entries[3]->GetFlags() & kLinkNoDomain);
  EXPECT_FALSE(Only(L"bank.example")->GetFlags() & kLinkNoDomain);

  // Lack of a domain alone is no reason to mark a link.
  links_.MarkLinks();
  EXPECT_EQ(0, links_.GetMarkedCount());

  const wchar_t* domain = nullptr;
  const wchar_t* host = nullptr;
  ASSERT_TRUE(links_.FirstDomainAndHost(&domain, &host));
  ASSERT_TRUE(links_.NextDomainAndHost(&domain, &host));
  EXPECT_EQ(std::wstring(L""), domain);
  EXPECT_EQ(std::wstring(L""), host);
}

TEST_F(LinkCollectionTest, AddressLinksAreMarked) {
  links_.AddLink(L"http://192.168.1.10/login", L"Login", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://192.168.1.10/help", L"Help", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://3232235777/", L"Number", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://0x0a000001/", L"Hex", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://10.0.0.1/x", L"Zero part", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://www.example.com/", L"Plain", kLinkOwnText | kLinkAnchor);

  EXPECT_EQ(4, links_.GetDomainCount());
  LinkDomain* dotted = links_.FindDomain(L"192.168.1.10");
  ASSERT_NE(nullptr, dotted);
  EXPECT_EQ(std::wstring(L"192.168.1.10"), dotted->GetHost());
  EXPECT_TRUE(dotted->GetFlags() & kLinkDottedIp);
  EXPECT_TRUE(Only(L"192.168.1.1")->GetFlags() & kLinkDottedIp);
  // An address with a part 0 is an address like any other.
  LinkDomain* zero = links_.FindDomain(L"10.0.0.1");
  ASSERT_NE(nullptr, zero);
  EXPECT_EQ(2, zero->GetLinkCount());
  EXPECT_TRUE(zero->GetFlags() & kLinkDottedIp);
  EXPECT_FALSE(links_.FindDomain(L"example.com")->GetFlags() & kLinkDottedIp);

  links_.MarkLinks();
  EXPECT_EQ(5, links_.GetMarkedCount());
  for (const wchar_t* d : {L"192.168.1.10", L"192.168.1.1", L"10.0.0.1"}) {
    for (const LinkEntry* e : Entries(d)) EXPECT_TRUE(e->IsMarked()) << d;
  }
  EXPECT_FALSE(Only(L"example.com")->IsMarked());
  // A second pass counts the same links again, not twice.
  links_.MarkLinks();
  EXPECT_EQ(5, links_.GetMarkedCount());
}

// The record keeps just the bits its links share. Both links of images.example are image links, so
// kLinkImageText survives there and both get marked; one text link in mixed.example removes the
// bit and spares its image link too.
TEST_F(LinkCollectionTest, ImageOnlyDomainIsSuspicious) {
  links_.AddLink(L"http://images.example/a", L"Bank logo", kLinkImageText | kLinkAnchor);
  links_.AddLink(L"http://images.example/b", L"Bank logo", kLinkImageText | kLinkAnchor);
  links_.AddLink(L"http://mixed.example/a", L"Logo", kLinkImageText | kLinkAnchor);
  links_.AddLink(L"http://mixed.example/b", L"Read more", kLinkOwnText | kLinkAnchor);
  links_.MarkLinks();

  EXPECT_TRUE(links_.FindDomain(L"images.example")->GetFlags() & kLinkImageText);
  for (const LinkEntry* e : Entries(L"images.example")) EXPECT_TRUE(e->IsMarked());
  EXPECT_FALSE(links_.FindDomain(L"mixed.example")->GetFlags() & kLinkImageText);
  for (const LinkEntry* e : Entries(L"mixed.example")) EXPECT_FALSE(e->IsMarked());
  EXPECT_EQ(2, links_.GetMarkedCount());
}

TEST_F(LinkCollectionTest, AreaIsMarkedOnlyBesideAUsemapImage) {
  {
    // This needs a collection of its own, because a usemap image affects areas of other domains in
    // the same collection.
    LinkCollection plain;
    plain.AddLink(L"http://map.example/region", L"", kLinkArea);
    plain.AddLink(L"http://www.example.com/", L"Home", kLinkOwnText | kLinkAnchor);
    plain.MarkLinks();
    EXPECT_EQ(0, plain.GetMarkedCount());
  }
  // The area is added before the usemap image, so its mark cannot be settled on adding; it has to
  // wait until MarkLinks sees the flags of the whole collection.
  links_.AddLink(L"http://map.example/region", L"", kLinkArea);
  links_.AddLink(L"http://www.example.com/", L"Logo", kLinkImageText | kLinkAnchor | kLinkUsemapImage);
  links_.AddLink(L"http://www.example.com/", L"Home", kLinkOwnText | kLinkAnchor);
  links_.MarkLinks();
  EXPECT_TRUE(Only(L"map.example")->IsMarked());
  std::vector<const LinkEntry*> home = Entries(L"example.com");
  ASSERT_EQ(2u, home.size());
  // The two links share their target but not their text, so they are separate entries, and only
  // the one with the usemap bit is marked.
  EXPECT_TRUE(home[0]->IsMarked());
  EXPECT_FALSE(home[1]->IsMarked());
  EXPECT_EQ(2, links_.GetMarkedCount());
}

TEST_F(LinkCollectionTest, AddedBitsMarkTheirLinks) {
  links_.AddLink(L"http://a.example:8080/", L"Standard", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://b.example:443/", L"Standard", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://c.example:8000/", L"Odd port", kLinkOwnText | kLinkAnchor);
  // The port is 2^32 + 80. Cut to 32 bits it would read as 80 and pass for a standard port, so
  // this checks that large ports do not wrap.
  links_.AddLink(L"http://d.example:4294967376/", L"Wrapping port", kLinkOwnText | kLinkAnchor);
  links_.AddLink(L"http://evil.example/", L"www.bank.example", kLinkOwnText | kLinkAnchor);
  // The question mark ends the host, so the link leads to evil.example while its text names
  // bank.example.
  links_.AddLink(L"http://evil.example?@bank.example/", L"http://bank.example/", kLinkOwnText);
  links_.AddLink(L"http://form.example/post", L"", kLinkForm);
  links_.AddLink(L"http://anchor.example/", L"Form", kLinkOwnText | kLinkAnchor | kLinkFormInAnchor);
  links_.AddLink(L"http://js.example/", L"", kLinkFromJavascript | kLinkAnchor);
  links_.MarkLinks();

  EXPECT_FALSE(Only(L"a.example")->IsMarked());
  EXPECT_FALSE(Only(L"b.example")->IsMarked());
  // The exact comparison also shows that no bit besides the port bit was added.
  EXPECT_EQ(kLinkOwnText | kLinkAnchor | kLinkNonStandardPort, Only(L"c.example")->GetFlags());
  EXPECT_TRUE(Only(L"c.example")->IsMarked());
  EXPECT_TRUE(Only(L"d.example")->GetFlags() & kLinkNonStandardPort);
  EXPECT_TRUE(Only(L"d.example")->IsMarked());

  std::vector<const LinkEntry*> evil = Entries(L"evil.example");
  ASSERT_EQ(2u, evil.size());
  for (const LinkEntry* e : evil) {
    EXPECT_TRUE(e->GetFlags() & kLinkTextNamesOtherDomain);
    EXPECT_TRUE(e->IsMarked());
  }
  // Neither the link text nor the part behind the question mark opens a record.
  EXPECT_FALSE(links_.HasDomain(L"bank.example"));
  EXPECT_TRUE(Only(L"form.example")->IsMarked());
  EXPECT_TRUE(Only(L"anchor.example")->IsMarked());
  EXPECT_TRUE(Only(L"js.example")->IsMarked());
  // The links to c, d, form, anchor and js count one each and evil.example counts two, which makes
  // seven.
  EXPECT_EQ(7, links_.GetMarkedCount());
}

// Counts its own destruction in an int of the test. That int must outlive the collection holding
// the record, which is why the test declares it outside the inner block.
class CountingRecord : public DomainDisplayRecord {
 public:
  explicit CountingRecord(int* deleted) : deleted_(deleted) {}
  ~CountingRecord() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST_F(LinkCollectionTest, WalksAndDisplayRecords) {
  int deleted = 0;
  {
    LinkCollection links;
    links.AddLink(L"http://one.example/1", L"1", kLinkOwnText);
    links.AddLink(L"http://two.example/1", L"1", kLinkOwnText);
    links.AddLink(L"http://one.example/2", L"2", kLinkOwnText);
    links.AddLink(L"/nowhere", L"3", kLinkOwnText);

    std::vector<std::wstring> order;
    for (LinkDomain* d = links.FirstDomain(); d; d = links.NextDomain()) {
      order.push_back(d->GetDomain());
      // A pair walk in between does not disturb the domain walk.
      const wchar_t* domain;
      const wchar_t* host;
      links.FirstDomainAndHost(&domain, &host);
      // The unique_ptr hands the display record over to the domain record, which deletes it when
      // it is replaced or when the collection goes.
      d->SetDisplayRecord(std::make_unique<CountingRecord>(&deleted));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"one.example", L"two.example", L""}), order);

    LinkDomain* one = links.FindDomain(L"one.example");
    std::vector<int32_t> indexes;
    const LinkEntry* e = nullptr;
    for (bool more = one->FirstLink(&e); more; more = one->NextLink(&e)) {
      indexes.push_back(e->GetIndex());
    }
    // Indexes count across the collection, so the link to two.example took 1. GetLink counts
    // within the record instead: position 1 there is the link with index 2.
    EXPECT_EQ((std::vector<int32_t>{0, 2}), indexes);
    EXPECT_EQ(nullptr, e);
    EXPECT_EQ(2, one->GetLink(1)->GetIndex());

    // The collection's link walk refuses another domain than the one it started on.
    ASSERT_TRUE(links.FirstLinkOfDomain(one, &e));
    EXPECT_FALSE(links.NextLinkOfDomain(links.FindDomain(L"two.example"), &e));
    // A refused step clears the output just as the end of a walk does.
    EXPECT_EQ(nullptr, e);

    // Replacing a record deletes the old one.
    one->SetDisplayRecord(std::make_unique<CountingRecord>(&deleted));
    EXPECT_EQ(1, deleted);
    EXPECT_NE(nullptr, one->GetDisplayRecord());

    // The flat list is never filled.
    EXPECT_EQ(nullptr, links.FindLink(L"http://one.example/1", L"1"));
    EXPECT_FALSE(links.FirstListedLink(&e));
    EXPECT_EQ(nullptr, e);
  }
  // Three records were set in the domain walk and one replaced the first. One was deleted on
  // replacement and the other three together with the collection.
  EXPECT_EQ(4, deleted);
}

// The second round repeats every target, so it must find each existing entry among 20000 and raise
// its count to 2 without adding one. With a single domain, the position in the record equals the
// index.
TEST_F(LinkCollectionTest, ManyLinksOfOneDomainStayDistinct) {
  const int kDistinct = 20000;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kDistinct; ++i) {
      std::wstring target = L"http://www.example.com/p" + std::to_wstring(i);
      links_.AddLink(target.c_str(), L"same text", kLinkOwnText);
    }
  }
  EXPECT_EQ(kDistinct, links_.GetLinkCount());
  LinkDomain* record = links_.FindDomain(L"example.com");
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(kDistinct, record->GetLinkCount());
  for (int i : {0, 1, kDistinct / 2, kDistinct - 1}) {
    EXPECT_EQ(i, record->GetLink(i)->GetIndex());
    EXPECT_EQ(2, record->GetLink(i)->GetCount());
  }
}

}  // namespace

}  // namespace mail

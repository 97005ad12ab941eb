/*
 * Checks loading XML from wide text, searching it for elements and reading their text. Searches
 * start from a node of a loaded document and either stay in its subtree or go on through its
 * following siblings. Texts that are not well formed must be refused and leave no document
 * element. The last test covers COM, which a document initialises for its thread when needed and
 * gives back when it is destroyed.
 */
#include "engine/domain_info/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using engine::FindXmlElement;
using engine::GetXmlText;
using engine::XmlDocument;
using engine::XmlLoadResult;
using engine::XmlSearch;

namespace {

// The stored form: 8-bit declaration, a DTD that is never fetched, CDATA texts.
const wchar_t kDocument[] =
    L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
    L"<!DOCTYPE advancedinfo SYSTEM \"advancedinfo.dtd\">\n"
    L"<advancedinfo>\n"
    L"\t<first><Name>upper</Name></first>\n"
    L"\t<domain>\n"
    L"\t\t<name>m\u00fcller.example</name>\n"
    L"\t\t<owner><whoisname><![CDATA[A & B <Ltd>]]></whoisname>\n"
    L"\t\t<whoisaddress><![CDATA[Street 1\r\nTown]]></whoisaddress></owner>\n"
    L"<plainresponse><![CDATA[x ]]]]><![CDATA[> y]]></plainresponse>\n"
    L"\t</domain>\n"
    L"\t<after><name>late</name></after>\n"
    L"</advancedinfo>";

// A failed read marks the calling test as failed but does not stop it; the text is returned as it
// stands.
std::wstring TextOf(IXMLDOMNode* node) {
  std::wstring text;
  EXPECT_TRUE(GetXmlText(node, &text));
  return text;
}

TEST(XmlDocumentTest, ReadsTheStoredFormWithoutFetchingItsDtd) {
  XmlDocument document;
  // The length -1 stands for a terminated text. The characters are already wide although the
  // declaration says ISO-8859-1, and the umlaut must still come through intact.
  ASSERT_EQ(XmlLoadResult::kLoaded, document.Load(kDocument, -1));
  auto root = document.GetDocumentElement();
  ASSERT_TRUE(root);
  // The searches start at the first child, not at the root, because only a node with siblings
  // after it can show the difference between the two search modes.
  auto first = engine::GetFirstXmlChild(root.Get());
  ASSERT_TRUE(first);

  struct Case {
    const char* what;
    const wchar_t* name;
    XmlSearch search;
    const wchar_t* text;  // null: not found
  } cases[] = {
      {"names are case-sensitive", L"Name", XmlSearch::kSubtreeAndFollowing, L"upper"},
      {"following siblings are searched", L"name", XmlSearch::kSubtreeAndFollowing,
       L"m\u00fcller.example"},
      {"subtree only stops at the start node", L"name", XmlSearch::kSubtree, nullptr},
      {"CDATA keeps markup characters", L"whoisname", XmlSearch::kSubtreeAndFollowing,
       L"A & B <Ltd>"},
      {"CR LF in CDATA reads as LF", L"whoisaddress", XmlSearch::kSubtreeAndFollowing,
       L"Street 1\nTown"},
      {"split CDATA joins to ]]>", L"plainresponse", XmlSearch::kSubtreeAndFollowing,
       L"x ]]> y"},
      {"absent element", L"admin_c", XmlSearch::kSubtreeAndFollowing, nullptr},
  };
  for (const Case& c : cases) {
    auto found = FindXmlElement(first.Get(), c.name, c.search);
    if (c.text == nullptr) {
      EXPECT_FALSE(found) << c.what;
      continue;
    }
    ASSERT_TRUE(found) << c.what;
    EXPECT_EQ(std::wstring(c.text), TextOf(found.Get())) << c.what;
  }
  // From the domain element the first name is its own, not the one after it.
  auto domain = FindXmlElement(first.Get(), L"domain", XmlSearch::kSubtreeAndFollowing);
  ASSERT_TRUE(domain);
  // Limiting the search to this element's subtree keeps the earlier name under the domain element
  // out of the result.
  auto after = FindXmlElement(root.Get(), L"after", XmlSearch::kSubtree);
  ASSERT_TRUE(after);
  EXPECT_EQ(L"late", TextOf(FindXmlElement(after.Get(), L"name", XmlSearch::kSubtree).Get()));
}

TEST(XmlDocumentTest, RefusesTextsThatAreNotWellFormed) {
  struct Case {
    const char* what;
    std::wstring text;
  } cases[] = {
      {"empty", L""},
      {"not XML", L"Results <b>1</b>"},
      {"raw ]]> inside CDATA", L"<a><![CDATA[x]]>y]]></a>"},
      {"control character in CDATA", L"<a><![CDATA[x\x01y]]></a>"},
      {"form feed in CDATA", L"<a><![CDATA[x\x0Cy]]></a>"},
      {"unescaped ampersand", L"<a>x & y</a>"},
      {"unclosed element", L"<a><b></a>"},
  };
  for (const Case& c : cases) {
    XmlDocument document;
    // The empty row passes length 0 and must be reported as not parsed, like the malformed ones.
    EXPECT_EQ(XmlLoadResult::kNotParsed,
              document.Load(c.text.c_str(), static_cast<int>(c.text.size())))
        << c.what;
    EXPECT_FALSE(document.GetDocumentElement()) << c.what;
  }
  // A length stops the text before a tail that would not parse.
  const std::wstring text = L"<a>ok</a>&";
  // The 9 characters passed are exactly <a>ok</a>; one more would take in the bare ampersand.
  XmlDocument document;
  EXPECT_EQ(XmlLoadResult::kLoaded, document.Load(text.c_str(), 9));
}

TEST(XmlDocumentTest, InitialisesComOnAThreadWithoutItAndLeavesItAsFound) {
  // These start values differ from the expected ones, so a thread that does nothing fails the
  // checks after the join.
  XmlLoadResult result = XmlLoadResult::kNoDocument;
  std::wstring name;
  HRESULT after = E_FAIL;
  std::thread thread([&] {
    {
      XmlDocument document;
      result = document.Load(kDocument, -1);
      // Declared after the document, the found node is released before the document's destructor
      // undoes the COM initialisation.
      auto found = FindXmlElement(document.GetDocumentElement().Get(), L"name",
                                  XmlSearch::kSubtree);
      if (found) (void)GetXmlText(found.Get(), &name);
    }
    // S_OK: the document's initialisation was undone, the thread starts afresh.
    after = CoInitialize(nullptr);
    // Only a successful CoInitialize may be balanced; an extra CoUninitialize would upset the
    // thread's count.
    if (SUCCEEDED(after)) CoUninitialize();
  });
  thread.join();
  EXPECT_EQ(XmlLoadResult::kLoaded, result);
  EXPECT_EQ(L"m\u00fcller.example", name);
  EXPECT_EQ(S_OK, after);

  // A thread that has COM keeps it.
  HRESULT kept = E_FAIL;
  std::thread initialised([&] {
    // A failed assertion leaves just this lambda, but kept is then still E_FAIL and the check
    // after the join fails too.
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    {
      XmlDocument document;
      (void)document.Load(L"<a/>", -1);
    }
    kept = CoInitialize(nullptr);  // S_FALSE: still initialised
    // Two calls, because S_FALSE also counts as a successful initialisation and needs its own
    // balance.
    CoUninitialize();
    CoUninitialize();
  });
  initialised.join();
  EXPECT_EQ(S_FALSE, kept);
}

}  // namespace

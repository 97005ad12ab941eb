/*
 * Loads the document into an MSXML DOM and copies the texts of named elements into the caller's
 * record. The name is checked before the record is touched, so a rejected document changes nothing
 * in it. The remaining fields are optional: each is looked up by element name, and a missing one
 * becomes null without failing the read.
 */
#include "engine/domain_info/advanced_info_reader.h"

#include <string>

#include "engine/domain_info/xml_document.h"

namespace engine {

namespace {

using NodePtr = base::ScopedComPtr<IXMLDOMNode>;

// The text of the first element named name from start on (start, its descendants, its
// following siblings with theirs); false when there is none or it cannot be read.
bool FindText(IXMLDOMNode* start, const wchar_t* name, XmlSearch search, std::wstring* text) {
  NodePtr element = FindXmlElement(start, name, search);
  return element && GetXmlText(element.Get(), text);
}

// An absent element gives null, while one without text gives an array holding just the terminator,
// so the record keeps the two cases apart.
OwnedText FindOwnedText(IXMLDOMNode* start, const wchar_t* name, XmlSearch search) {
  std::wstring text;
  if (!FindText(start, name, search, &text)) return OwnedText();
  return CopyText(text);
}

// The texts are sought inside the contact's own element only: with kSubtreeAndFollowing, an owner
// without a whoisname would take that of a later admin_c.
std::unique_ptr<DomainContact> ReadContact(IXMLDOMNode* start, const wchar_t* name) {
  NodePtr element = FindXmlElement(start, name, XmlSearch::kSubtreeAndFollowing);
  if (!element) return nullptr;
  auto contact = std::make_unique<DomainContact>();
  contact->whoisname = FindOwnedText(element.Get(), L"whoisname", XmlSearch::kSubtree);
  contact->whoisaddress = FindOwnedText(element.Get(), L"whoisaddress", XmlSearch::kSubtree);
  return contact;
}

bool Read(const wchar_t* xml, DomainInfo* info) {
  // Declared before the node pointers so that it is destroyed after them; its destructor may
  // uninitialise COM, which must not happen while nodes are held.
  XmlDocument document;
  if (document.Load(xml, -1) != XmlLoadResult::kLoaded) return false;
  NodePtr root = document.GetDocumentElement();
  if (!root) return false;
  NodePtr first = GetFirstXmlChild(root.Get());
  if (!first) return false;
  NodePtr domain = FindXmlElement(first.Get(), L"domain", XmlSearch::kSubtreeAndFollowing);
  if (!domain) return false;
  // Starting at the first child with kSubtreeAndFollowing covers everything inside domain but
  // never reaches the elements after it.
  NodePtr inner = GetFirstXmlChild(domain.Get());
  if (!inner) return false;

  std::wstring name;
  if (!FindText(domain.Get(), L"name", XmlSearch::kSubtreeAndFollowing, &name)) return false;
  if (name.empty() || name.size() > kMaxDomainNameLength) return false;
  info->name = CopyText(name);

  info->countryCode = FindOwnedText(inner.Get(), L"countrycode", XmlSearch::kSubtreeAndFollowing);
  // Needs countryCode filled first; a null code yields the unknown-country image.
  info->countryFlag = FlagImageName(info->countryCode.get());
  info->timeText = FindOwnedText(inner.Get(), L"time", XmlSearch::kSubtreeAndFollowing);
  info->owner = ReadContact(inner.Get(), L"owner");
  info->adminContact = ReadContact(inner.Get(), L"admin_c");
  info->techContact = ReadContact(inner.Get(), L"tech_c");
  info->zoneContact = ReadContact(inner.Get(), L"zone_c");
  info->plainResponse =
      FindOwnedText(inner.Get(), L"plainresponse", XmlSearch::kSubtreeAndFollowing);
  return true;
}

}  // namespace

bool ParseAdvancedInfoXml(const wchar_t* xml, DomainInfo** record) {
  if (record == nullptr || *record == nullptr) return false;
  try {
    return Read(xml, *record);
  } catch (...) {
    return false;  // out of memory: the record keeps what it has
  }
}

}  // namespace engine

/*
 * Loads the answer as XML, finds autoUpdate and copies its elements into the caller's record.
 * ReadElement fetches each text into one reused string, and the helpers of UpdateInfo store it.
 * Fields are filled one after another, so a later failure leaves the earlier ones set.
 */
#include "engine/service/update_xml.h"

#include <exception>
#include <string>

#include "engine/domain_info/xml_document.h"

namespace engine {

namespace {

// The text of the first element called name below parent; false when there is one whose text
// cannot be read. *found tells whether there was one.
bool ReadElement(IXMLDOMNode* parent, const wchar_t* name, std::wstring* text, bool* found) {
  base::ScopedComPtr<IXMLDOMNode> element = FindXmlElement(parent, name, XmlSearch::kSubtree);
  *found = static_cast<bool>(element);
  text->clear();
  // A missing element counts as success with empty text; only one that cannot be read fails.
  return !element || GetXmlText(element.Get(), text);
}

}  // namespace

bool ParseUpdateXml(const wchar_t* text, UpdateInfo** info) {
  if (text == nullptr || info == nullptr || *info == nullptr) return false;
  UpdateInfo* record = *info;
  try {
    // Declared before the node pointers, so the nodes are released before the document.
    XmlDocument document;
    if (document.Load(text, -1) != XmlLoadResult::kLoaded) return false;
    base::ScopedComPtr<IXMLDOMNode> root = document.GetDocumentElement();
    if (!root) return false;
    base::ScopedComPtr<IXMLDOMNode> update =
        FindXmlElement(root.Get(), L"autoUpdate", XmlSearch::kSubtree);
    if (!update) return false;

    std::wstring value;
    bool found = false;
    struct TextField {
      const wchar_t* element;
      wchar_t** field;
    };
    const TextField fields[] = {{L"name", &record->name},
                                {L"version", &record->versionText},
                                {L"updateUrl", &record->updateUrl}};
    for (const TextField& f : fields) {
      if (!ReadElement(update.Get(), f.element, &value, &found)) return false;
      // A present but empty element stores an empty text, while a missing one leaves the field
      // alone.
      if (found && !UpdateInfo::SetText(f.field, value.c_str())) return false;
    }
    // ParseOfferedVersion reports nothing back, so a malformed version still lets the call
    // succeed.
    if (record->versionText) ParseOfferedVersion(record->versionText, record);
    if (!ReadElement(update.Get(), L"packageSize", &value, &found)) return false;
    if (found) SetPackageSize(value.c_str(), record);
    return true;
  } catch (const std::exception&) {  // memory for a text
    return false;
  }
}

}  // namespace engine

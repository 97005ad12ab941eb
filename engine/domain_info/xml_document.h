// One MSXML DOM document for the XML that the check engine reads: the stored domain
// information and the service's update answer. The document class is the version-independent
// DOMDocument; COM is initialised on the calling thread when it is not yet, and uninitialised
// again when the document goes, so a thread's COM state is the same before and after.
//
// Loading never fetches anything: validation on parse, resolving of external references
// (the DTD), asynchronous loading and preserving of white space are off.
//
// Threads: a document, and every node taken from it, belongs to the thread that created it
// and is released there. Nodes handed out are owned by the caller (ScopedComPtr); release
// them before the document.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

#include <msxml.h>

namespace engine {

// The version-independent DOM document class and the two interfaces used here; mingw's own
// CLSID_DOMDocument does not link.
extern const CLSID kClsidDomDocument;
extern const IID kIidXmlDomDocument;
extern const IID kIidXmlDomNode;

enum class XmlLoadResult {
  kLoaded = 0,
  kNoDocument,  // the document object could not be created
  kNotParsed,   // the text is not well-formed XML (or the load failed)
};

class XmlDocument {
 public:
  XmlDocument() = default;
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Creates the document and loads text (length units of UTF-16, or up to the terminator when
  // length < 0). A second call starts from a new document.
  [[nodiscard]] XmlLoadResult Load(const wchar_t* text, int length);

  // The document element, or null before a successful load.
  [[nodiscard]] base::ScopedComPtr<IXMLDOMNode> GetDocumentElement() const;

  IXMLDOMDocument* Get() const { return document_.Get(); }

 private:
  [[nodiscard]] bool Create();

  base::ScopedComPtr<IXMLDOMDocument> document_;
  bool uninitialize_com_ = false;
};

enum class XmlSearch {
  kSubtree,                 // the start node and its descendants
  kSubtreeAndFollowing,     // and then the start node's following siblings with theirs
};

// The first element, in document order from start, whose name equals name exactly
// (case-sensitive). The walk is iterative, so deeply nested input cannot exhaust the stack.
[[nodiscard]] base::ScopedComPtr<IXMLDOMNode> FindXmlElement(IXMLDOMNode* start,
                                                             const wchar_t* name,
                                                             XmlSearch search);

// The node's text content: the text and CDATA sections below it, in document order, joined
// without any change. False when a node cannot be read.
[[nodiscard]] bool GetXmlText(IXMLDOMNode* node, std::wstring* text);

// The first child, or null.
[[nodiscard]] base::ScopedComPtr<IXMLDOMNode> GetFirstXmlChild(IXMLDOMNode* node);

}  // namespace engine

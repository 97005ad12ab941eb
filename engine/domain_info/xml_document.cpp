/*
 * Wraps an MSXML document and searches its tree. Load makes a fresh document through Create, which
 * starts COM if the thread lacks it, and then parses the text; GetDocumentElement gives the node
 * from which searches begin. FindXmlElement and GetXmlText both run on NodeWalk, which steps
 * through the tree in document order and holds a reference to its current node only.
 */
#include "engine/domain_info/xml_document.h"

namespace engine {

const CLSID kClsidDomDocument = {
    0x2933BF90, 0x7B36, 0x11d2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID kIidXmlDomDocument = {
    0x2933BF81, 0x7B36, 0x11d2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID kIidXmlDomNode = {
    0x2933BF80, 0x7B36, 0x11d2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

namespace {

using NodePtr = base::ScopedComPtr<IXMLDOMNode>;

// Adopt takes over a reference without adding one, so AddRef comes first; the caller's own
// reference stays untouched.
NodePtr Share(IXMLDOMNode* node) {
  if (node != nullptr) node->AddRef();
  return NodePtr::Adopt(node);
}

// S_FALSE with a null node means "none"; both end up as an empty pointer.
NodePtr FirstChild(IXMLDOMNode* node) {
  NodePtr child;
  if (node->get_firstChild(child.Receive()) != S_OK) child.Reset();
  return child;
}
NodePtr NextSibling(IXMLDOMNode* node) {
  NodePtr sibling;
  if (node->get_nextSibling(sibling.Receive()) != S_OK) sibling.Reset();
  return sibling;
}
NodePtr Parent(IXMLDOMNode* node) {
  NodePtr parent;
  if (node->get_parentNode(parent.Receive()) != S_OK) parent.Reset();
  return parent;
}

// A node whose type cannot be read counts as NODE_INVALID, so the searches pass over it instead of
// stopping.
DOMNodeType NodeType(IXMLDOMNode* node) {
  DOMNodeType type = NODE_INVALID;
  if (FAILED(node->get_nodeType(&type))) return NODE_INVALID;
  return type;
}

bool IsElementNamed(IXMLDOMNode* node, const wchar_t* name) {
  if (NodeType(node) != NODE_ELEMENT) return false;
  base::ScopedBstr nodeName;
  if (node->get_nodeName(nodeName.Receive()) != S_OK || !nodeName) return false;
  return wcscmp(nodeName.Get(), name) == 0;
}

// Pre-order walk below (and, when asked, beside) a start node without recursion: the depth
// relative to the start says when the walk may not climb any further.
class NodeWalk {
 public:
  NodeWalk(IXMLDOMNode* start, XmlSearch search) : node_(Share(start)), search_(search) {}

  IXMLDOMNode* Current() const { return node_.Get(); }

  // Moves to the next node in document order; false at the end of the walk.
  bool Advance() {
    // Children come first, then the next sibling, then the siblings of ancestors. For a start A
    // with child B and following sibling C, the walk goes A, B and ends under kSubtree; under
    // kSubtreeAndFollowing it goes on to C.
    NodePtr child = FirstChild(node_.Get());
    if (child) {
      node_ = std::move(child);
      ++depth_;
      return true;
    }
    for (;;) {
      // Back at the start node with its descendants done: its siblings lie outside a subtree
      // search.
      if (depth_ == 0 && search_ == XmlSearch::kSubtree) return false;
      NodePtr sibling = NextSibling(node_.Get());
      if (sibling) {
        node_ = std::move(sibling);
        return true;
      }
      // The start's last sibling is done; climbing on would leave the range that was asked for.
      if (depth_ == 0) return false;
      // The parent was visited before its children, so the loop goes straight on to its sibling
      // without reporting it again.
      node_ = Parent(node_.Get());
      if (!node_) return false;
      --depth_;
    }
  }

 private:
  NodePtr node_;
  XmlSearch search_;
  int depth_ = 0;
};

}  // namespace

XmlDocument::~XmlDocument() {
  // The members are destroyed only after this body, so the document must be released here, before
  // COM may go away.
  document_.Reset();
  if (uninitialize_com_) CoUninitialize();
}

bool XmlDocument::Create() {
  document_.Reset();
  HRESULT hr = CoCreateInstance(kClsidDomDocument, nullptr, CLSCTX_SERVER, kIidXmlDomDocument,
                                document_.ReceiveVoid());
  // COM is started only when creation fails for want of it, and at most once per object, so the
  // single CoUninitialize in the destructor balances it.
  if (hr == CO_E_NOTINITIALIZED && !uninitialize_com_) {
    const HRESULT init = CoInitialize(nullptr);
    if (SUCCEEDED(init)) uninitialize_com_ = true;  // S_FALSE must be balanced as well
    hr = CoCreateInstance(kClsidDomDocument, nullptr, CLSCTX_SERVER, kIidXmlDomDocument,
                          document_.ReceiveVoid());
  }
  if (FAILED(hr) || !document_) {
    document_.Reset();
    return false;
  }
  // Nothing is fetched or validated: a stored or received document is read as it stands.
  if (FAILED(document_->put_validateOnParse(VARIANT_FALSE)) ||
      FAILED(document_->put_async(VARIANT_FALSE)) ||
      FAILED(document_->put_resolveExternals(VARIANT_FALSE)) ||
      FAILED(document_->put_preserveWhiteSpace(VARIANT_FALSE))) {
    document_.Reset();
    return false;
  }
  return true;
}

XmlLoadResult XmlDocument::Load(const wchar_t* text, int length) {
  if (!Create()) return XmlLoadResult::kNoDocument;
  if (text == nullptr) text = L"";
  // A negative length means a terminated text, which is measured here.
  if (length < 0) length = static_cast<int>(wcslen(text));
  base::ScopedBstr source(SysAllocStringLen(text, static_cast<UINT>(length)));
  if (!source) return XmlLoadResult::kNotParsed;
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // loadXML reports malformed text as S_FALSE, which SUCCEEDED would accept, hence the comparison
  // with S_OK.
  if (document_->loadXML(source.Get(), &loaded) != S_OK || loaded != VARIANT_TRUE) {
    return XmlLoadResult::kNotParsed;
  }
  return XmlLoadResult::kLoaded;
}

base::ScopedComPtr<IXMLDOMNode> XmlDocument::GetDocumentElement() const {
  NodePtr node;
  if (!document_) return node;
  base::ScopedComPtr<IXMLDOMElement> element;
  if (document_->get_documentElement(element.Receive()) != S_OK || !element) return node;
  // The element is handed out as a plain node, the type that the search functions take.
  if (FAILED(element->QueryInterface(kIidXmlDomNode, node.ReceiveVoid()))) node.Reset();
  return node;
}

base::ScopedComPtr<IXMLDOMNode> FindXmlElement(IXMLDOMNode* start, const wchar_t* name,
                                               XmlSearch search) {
  if (start == nullptr || name == nullptr) return NodePtr();
  NodeWalk walk(start, search);
  do {
    // The start node itself is tested first. The result gets its own reference because the walk
    // drops its reference on return.
    if (IsElementNamed(walk.Current(), name)) return Share(walk.Current());
  } while (walk.Advance());
  return NodePtr();
}

bool GetXmlText(IXMLDOMNode* node, std::wstring* text) {
  if (text == nullptr) return false;
  text->clear();
  if (node == nullptr) return false;
  NodeWalk walk(node, XmlSearch::kSubtree);
  do {
    const DOMNodeType type = NodeType(walk.Current());
    // In a do-while loop, continue still evaluates the condition, so the walk advances past nodes
    // without text.
    if (type != NODE_TEXT && type != NODE_CDATA_SECTION) continue;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(walk.Current()->get_nodeValue(&value))) return false;
    if (value.vt == VT_BSTR && value.bstrVal != nullptr) {
      // Appending section by section undoes a split "]]>": the sections "]]" and ">" join again.
      // The BSTR's own length is used, not a search for a terminator.
      text->append(value.bstrVal, SysStringLen(value.bstrVal));
    }
    VariantClear(&value);
  } while (walk.Advance());
  return true;
}

base::ScopedComPtr<IXMLDOMNode> GetFirstXmlChild(IXMLDOMNode* node) {
  if (node == nullptr) return NodePtr();
  return FirstChild(node);
}

}  // namespace engine

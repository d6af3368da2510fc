#ifndef TRAVO_NODESET_XML_NODESET_IO_H
#define TRAVO_NODESET_XML_NODESET_IO_H

#include <cstddef>
#include <cstdint>

#include "addressspace/i_node.h"
#include "nodeset/i_xml_nodeset_io.h"
#include "nodeset/nodeset_import_report.h"
#include "nodeset/nodeset_operation_result.h"
#include "nodeset/xml_alias.h"
#include "nodeset/xml_model.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace travo {

template <std::size_t N>
class ElementAttributes_t;
class LocalizableTextStored_t;
class NodeId_t;
class NodesetNodeFactory_t;
class String_t;
class XmlDataTypeDefinition_t;
class XmlDataTypeField_t;
class XmlNamedText_t;
class XmlNodesetRecord_t;
class XmlUADataType_t;
class XmlUAInstance_t;
class XmlUAMethod_t;
class XmlUANode_t;
class XmlUAObject_t;
class XmlUAObjectType_t;
class XmlUAReferenceType_t;
class XmlUAType_t;
class XmlUAVariable_t;
class XmlUAVariableType_t;
class XmlUAView_t;

// Reads a NodeSet XML document from a file and builds its nodes and references in an
// address space: the XML side of the import. It parses the document, turns each
// element into a record with the text parsers and the XML value codec, and hands the
// records to a node factory made for the import, which does all that touches the
// address space.
//
// Every node element is read once, into a record that creates the node, and each node
// of the document's top level is checked against that record as soon as it exists.
// References are made once every node of the document exists, so one may point
// forward in the document, and each is checked against its node as it is made. Nothing
// changes a node or removes a reference after that, so only a node that a
// NodeSetChanges block replaced (another node is filed under its NodeId at the end),
// or an element that made no node, has its element read again to be checked once more
// against every node and reference of the document.
//
// The file is hostile input: its size is capped before anything is allocated for it,
// the parser expands no entities beyond the XML ones and bounds element nesting.
// One import at a time, on the caller's thread.
class XmlNodesetIO_t : public IXmlNodesetIO_t, public Allocatable_t {
public:
  typedef tinyxml2::XMLElement XMLElement;
  typedef Array_t<uint32_t> NamespaceMap_t;

  // A node element met in the first pass, in document order: a node whose element has
  // references to add (node and references set), an element of the document's top
  // level (element set) to be checked at the end, or both. The elements live in the
  // parsed document, so the entry is only valid during its import.
  class NodeBuildRecord_t : public IRefCount_t {
  public:
    NodeBuildRecord_t() : references(nullptr), element(nullptr), referencesChecked(false) {}
    ~NodeBuildRecord_t() override {}
    IntrusivePtr_t<INode_t> node;
    const XMLElement* references;
    const XMLElement* element;
    // Set once each reference of the element was checked against the node.
    bool referencesChecked;
  };

  // Documents larger than this are refused before they are read.
  static constexpr int64_t kDefaultMaxDocumentSize = 64 * 1024 * 1024;
  // The longest browse name a node element may give.
  static constexpr int32_t kMaxBrowseNameLength = 512;

  XmlNodesetIO_t();
  ~XmlNodesetIO_t() override;
  XmlNodesetIO_t(const XmlNodesetIO_t&) = delete;
  XmlNodesetIO_t& operator=(const XmlNodesetIO_t&) = delete;

  // With checkExisting, a node whose NodeId is already in the address space fails the
  // import (BadNodeIdExists).
  Status_t Initialise(bool checkExisting);
  int64_t MaxDocumentSize() const { return maxDocumentSize_; }
  void MaxDocumentSize(int64_t size) { maxDocumentSize_ = size; }

  Status_t Import(IFile_t& file, IAddressSpace_t& addressSpace,
                  IntrusiveList_t<NodesetOperationResult_t>& results) override;
  Status_t Import(IFile_t& file, IAddressSpace_t& addressSpace) override;
  Status_t Export(IFile_t& file, IAddressSpace_t& addressSpace) override;
  Status_t Update(IFile_t& file, IAddressSpace_t& addressSpace, bool addMissing,
                  IntrusiveList_t<NodesetOperationResult_t>& results) override;
  Status_t Update(IFile_t& file, IAddressSpace_t& addressSpace,
                  IntrusiveList_t<NodesetOperationResult_t>& results) override;
  const NodesetImportReport_t& ImportReport() const override { return report_; }

  // An alias known to every later import of this importer.
  Status_t AddAlias(const IntrusivePtr_t<XmlAlias_t>& alias);

  // What the imports read so far.
  IntrusiveList_t<XmlModel_t>& Models() { return models_; }
  IntrusiveList_t<XmlModel_t>& RequiredModels() { return requiredModels_; }
  IntrusiveList_t<XmlAlias_t>& Aliases() { return aliases_; }
  const NamespaceMap_t& NamespaceMap() const { return namespaceMap_; }

  Status_t ImportDocument(const char* rootName, IFile_t& file);

  // The steps of an import.
  Status_t ReadHeader(const XMLElement* root, NodesetNodeFactory_t& factory);
  Status_t ReadNamespaceUris(const XMLElement* element, IntrusiveList_t<String_t>& uris);
  Status_t ReadServerUris(const XMLElement* element, IntrusiveList_t<String_t>& uris);
  Status_t ReadModel(const XMLElement* element, bool topLevel, IntrusiveList_t<String_t>& modelUris);
  Status_t ReadAliases(const XMLElement* element);
  Status_t ProcessNodeElement(const XMLElement* element, NodesetNodeFactory_t& factory, bool create);
  Status_t ProcessNodesToAdd(const XMLElement* element, NodesetNodeFactory_t& factory);
  Status_t ProcessReferencesToChange(const XMLElement* element, NodesetNodeFactory_t& factory, bool add);
  Status_t ProcessNodesToDelete(const XMLElement* element, NodesetNodeFactory_t& factory);
  Status_t AddNodeReferences(const IntrusivePtr_t<NodeBuildRecord_t>& pending, NodesetNodeFactory_t& factory);
  Status_t CompleteNodes(NodesetNodeFactory_t& factory);
  Status_t AddResult(Status_t status);

  // The element readers: each fills one record and hands back the element's
  // References child (null when there is none).
  Status_t ReadUANode(const XMLElement* element, const XMLElement*& references, XmlUANode_t& record);
  Status_t ReadUAInstance(const XMLElement* element, const XMLElement*& references, XmlUAInstance_t& record);
  Status_t ReadUAType(const XMLElement* element, const XMLElement*& references, XmlUAType_t& record);
  Status_t ReadUAObject(const XMLElement* element, NodesetNodeFactory_t& factory, const XMLElement*& references,
                        XmlUAObject_t& record);
  Status_t ReadUAVariable(const XMLElement* element, NodesetNodeFactory_t& factory, const XMLElement*& references,
                          XmlUAVariable_t& record);
  Status_t ReadUAMethod(const XMLElement* element, NodesetNodeFactory_t& factory, const XMLElement*& references,
                        XmlUAMethod_t& record);
  Status_t ReadUAView(const XMLElement* element, NodesetNodeFactory_t& factory, const XMLElement*& references,
                      XmlUAView_t& record);
  Status_t ReadUAObjectType(const XMLElement* element, NodesetNodeFactory_t& factory, const XMLElement*& references,
                            XmlUAObjectType_t& record);
  Status_t ReadUAVariableType(const XMLElement* element, NodesetNodeFactory_t& factory,
                              const XMLElement*& references, XmlUAVariableType_t& record);
  Status_t ReadUADataType(const XMLElement* element, NodesetNodeFactory_t& factory, const XMLElement*& references,
                          XmlUADataType_t& record);
  Status_t ReadUAReferenceType(const XMLElement* element, NodesetNodeFactory_t& factory,
                               const XMLElement*& references, XmlUAReferenceType_t& record);
  Status_t ReadLocalizedText(const XMLElement* element, IntrusivePtr_t<LocalizableTextStored_t>& texts);
  Status_t ReadTranslation(const XMLElement* element, NodesetNodeFactory_t& factory, XmlUAVariable_t& record);
  Status_t ReadTranslationFields(const XMLElement* field, IntrusiveList_t<const XmlNamedText_t>& fields);
  Status_t ReadDataTypeDefinition(const XMLElement* element, IntrusivePtr_t<XmlDataTypeDefinition_t>& definition);
  Status_t ReadDataTypeField(const XMLElement* element, IntrusiveList_t<XmlDataTypeField_t>& fields);
  Status_t ReadReference(const XMLElement* element, NodesetNodeFactory_t& factory,
                         IntrusivePtr_t<XmlNodesetRecord_t>& reference);
  Status_t ReadNodeReferences(const XMLElement* references, NodesetNodeFactory_t& factory, XmlUANode_t& record);
  Status_t ReadValueElement(const XMLElement* element, XmlUAVariable_t& record);
  Status_t ReadValueElement(const XMLElement* element, XmlUAVariableType_t& record);

private:
  template <typename R>
  Status_t ReadValueInto(const XMLElement* element, R& record);
  template <typename R>
  Status_t ProcessNode(const XMLElement* element, NodesetNodeFactory_t& factory, bool create,
                       Status_t (XmlNodesetIO_t::*read)(const XMLElement*, NodesetNodeFactory_t&, const XMLElement*&,
                                                        R&),
                       Status_t (NodesetNodeFactory_t::*createNode)(const IntrusivePtr_t<R>&, IntrusivePtr_t<INode_t>&),
                       Status_t (NodesetNodeFactory_t::*verifyNode)(const IntrusivePtr_t<R>&));
  template <typename R, std::size_t N>
  Status_t ReadVariableAttributes(const ElementAttributes_t<N>& attributes, NodesetNodeFactory_t& factory,
                                  R& record);
  Status_t ParseNodeId(const char* text, IntrusivePtr_t<const NodeId_t>& nodeId);
  // Notes a reference that the factory could only make by the NodeId of its target.
  void NoteUnresolvedTarget(const XMLElement& reference, const char* source, const XmlNodesetRecord_t& record);
  // Names the node element that failed, and a cause the status alone tells.
  Status_t NoteRefusedNode(const XMLElement* element, Status_t status);
  // Whether the address space holds this very node under the node's NodeId.
  bool IsFiledNode(const INode_t& node) const;

  bool checkExisting_;
  NamespaceMap_t namespaceMap_;
  IAddressSpace_t* addressSpace_;
  IntrusiveList_t<XmlModel_t> models_;
  IntrusiveList_t<XmlModel_t> requiredModels_;
  IntrusiveList_t<XmlAlias_t> aliases_;
  IntrusiveList_t<NodesetOperationResult_t> results_;
  IntrusiveList_t<NodeBuildRecord_t> pendingReferences_;
  int64_t maxDocumentSize_;
  NodesetImportReport_t report_;
  // Set while the elements of the document's top level are read: their nodes are
  // checked, those of NodeSetChanges blocks are not.
  bool keepForCheck_;
};

}  // namespace travo

#endif

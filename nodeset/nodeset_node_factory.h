#ifndef TRAVO_NODESET_NODESET_NODE_FACTORY_H
#define TRAVO_NODESET_NODESET_NODE_FACTORY_H

#include <cstdint>

#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

template <typename T>
class ArrayUA_t;
class BaseDataType_t;
class DataValue_t;
class IAddressSpace_t;
class INode_t;
class IReference_t;
class IVariableNode_t;
class LocalizableTextStored_t;
class NodeId_t;
class QualifiedName_t;
class String_t;
class XmlNodeRef_t;
class XmlNodesetRecord_t;
class XmlReference_t;
class XmlUADataType_t;
class XmlUAMethod_t;
class XmlUANode_t;
class XmlUAObject_t;
class XmlUAObjectType_t;
class XmlUAReferenceType_t;
class XmlUAVariable_t;
class XmlUAVariableType_t;
class XmlUAView_t;

// Turns the records of one NodeSet document into nodes of an address space and keeps
// the address space consistent with what the document says: the namespace and server
// tables, the nodes, their references with the inverses, and the changes blocks. One
// factory serves one import; the importer stops at the first bad status, and nothing
// already built is rolled back.
//
// A reference is made between nodes when both exist and by NodeId when the target is
// not in the address space; then it has no inverse, and a trace line says so. A
// reference type that cannot be resolved is refused.
class NodesetNodeFactory_t : public Allocatable_t {
public:
  // The standard variables that hold the two URI tables.
  static constexpr uint32_t kServerArrayId = 2254;
  static constexpr uint32_t kNamespaceArrayId = 2255;
  static constexpr uint32_t kBaseDataTypeId = 24;
  // The URI of namespace 0, which every server has.
  static const char* const kStandardNamespaceUri;

  enum MatchMode_t { kRemap, kRemove };

  // The address space is not counted: the caller keeps it alive while the factory lives.
  NodesetNodeFactory_t(IAddressSpace_t* addressSpace, bool checkExisting);
  ~NodesetNodeFactory_t() override;
  NodesetNodeFactory_t(const NodesetNodeFactory_t&) = delete;
  NodesetNodeFactory_t& operator=(const NodesetNodeFactory_t&) = delete;

  // Node creation: node receives the new node. With the check-existing flag a NodeId
  // that is already in the address space is BadNodeIdExists.
  Status_t CreateObject(const IntrusivePtr_t<XmlUAObject_t>& record, IntrusivePtr_t<INode_t>& node);
  Status_t CreateVariable(const IntrusivePtr_t<XmlUAVariable_t>& record, IntrusivePtr_t<INode_t>& node);
  Status_t CreateMethod(const IntrusivePtr_t<XmlUAMethod_t>& record, IntrusivePtr_t<INode_t>& node);
  Status_t CreateView(const IntrusivePtr_t<XmlUAView_t>& record, IntrusivePtr_t<INode_t>& node);
  Status_t CreateObjectType(const IntrusivePtr_t<XmlUAObjectType_t>& record, IntrusivePtr_t<INode_t>& node);
  Status_t CreateVariableType(const IntrusivePtr_t<XmlUAVariableType_t>& record, IntrusivePtr_t<INode_t>& node);
  Status_t CreateDataType(const IntrusivePtr_t<XmlUADataType_t>& record, IntrusivePtr_t<INode_t>& node);
  Status_t CreateReferenceType(const IntrusivePtr_t<XmlUAReferenceType_t>& record, IntrusivePtr_t<INode_t>& node);

  // The second pass: the node must exist and match its record (BadInternalError).
  Status_t VerifyObject(const IntrusivePtr_t<XmlUAObject_t>& record);
  Status_t VerifyVariable(const IntrusivePtr_t<XmlUAVariable_t>& record);
  Status_t VerifyMethod(const IntrusivePtr_t<XmlUAMethod_t>& record);
  Status_t VerifyView(const IntrusivePtr_t<XmlUAView_t>& record);
  Status_t VerifyObjectType(const IntrusivePtr_t<XmlUAObjectType_t>& record);
  Status_t VerifyVariableType(const IntrusivePtr_t<XmlUAVariableType_t>& record);
  Status_t VerifyDataType(const IntrusivePtr_t<XmlUADataType_t>& record);
  Status_t VerifyReferenceType(const IntrusivePtr_t<XmlUAReferenceType_t>& record);

  // References, matched by type, target and direction: A to B and B to A of one type
  // are two references. found is empty when no reference of the node matches.
  Status_t GetReference(const INode_t& node, const NodeId_t& referenceTypeId, const NodeId_t& targetId,
                        bool isInverse, IntrusivePtr_t<IReference_t>& found);
  Status_t FindReference(const INode_t& node, const XmlNodesetRecord_t& record, IntrusivePtr_t<IReference_t>& found);
  Status_t AddReference(const IntrusivePtr_t<INode_t>& node, const IntrusivePtr_t<XmlNodesetRecord_t>& record);
  Status_t AddInverseReference(const IntrusivePtr_t<INode_t>& node, const IntrusivePtr_t<XmlNodesetRecord_t>& record);
  Status_t AddReferenceAndInverse(const IntrusivePtr_t<INode_t>& node,
                                  const IntrusivePtr_t<XmlNodesetRecord_t>& record);
  Status_t RemoveReference(const IntrusivePtr_t<XmlReference_t>& reference);
  Status_t RemoveInverseReference(const IntrusivePtr_t<INode_t>& node, const IntrusivePtr_t<IReference_t>& reference);
  Status_t ResolveReferenceType(const IntrusivePtr_t<const NodeId_t>& typeId, XmlNodesetRecord_t& record);
  Status_t ResolveTarget(const IntrusivePtr_t<const NodeId_t>& targetId, XmlNodesetRecord_t& record);
  Status_t DeleteNode(const IntrusivePtr_t<XmlNodeRef_t>& record);

  // BaseDataType, for variables and variable types that name none.
  Status_t GetDefaultDataType(IntrusivePtr_t<const NodeId_t>& dataType);
  // The text of the variable's value that a Translation element translates: the value
  // itself, or the element of a text array at the translation's index.
  Status_t AddLocalizedTextFromValue(XmlUAVariable_t& record, IntrusivePtr_t<LocalizableTextStored_t>& text);

  // The namespace and server tables, once per document before any node; the map then
  // turns the document's namespace indexes into the address space's.
  Status_t MergeUris(IntrusiveList_t<String_t>& modelUris, IntrusiveList_t<String_t>& namespaceUris,
                     IntrusiveList_t<String_t>& serverUris, Array_t<uint32_t>& namespaceMap);
  Status_t CheckModelUris(IntrusiveList_t<String_t>& modelUris, IntrusiveList_t<String_t>& namespaceUris);
  Status_t CheckUriList(IntrusiveList_t<String_t>& uris);
  Status_t ReadNamespaceArray(IntrusivePtr_t<const ArrayUA_t<String_t>>& uris);
  Status_t ReadServerArray(IntrusivePtr_t<const ArrayUA_t<String_t>>& uris);
  Status_t ReadUriArray(const IVariableNode_t& variable, IntrusivePtr_t<const ArrayUA_t<String_t>>& uris);
  Status_t InitialiseNamespaceMap(Array_t<uint32_t>& namespaceMap, int32_t size, uint32_t base);
  Status_t MatchUris(const ArrayUA_t<String_t>& array, IntrusiveList_t<String_t>& uris,
                     Array_t<uint32_t>& namespaceMap, MatchMode_t mode);
  // Writes the two tables into their standard variables: the import's last step.
  Status_t UpdateUriArrays();
  Status_t WriteUriArray(uint32_t numericId, IntrusiveList_t<String_t>& uris);
  // Good when the NodeId names an existing ServerArray or NamespaceArray variable;
  // BadNodeIdUnknown (unreported: it answers a question) otherwise.
  Status_t IsKnownUriArrayVariable(const NodeId_t& nodeId);

  Status_t ApplyNodeAttributes(INode_t& node, const XmlUANode_t& record);
  Status_t VerifyNodeAttributes(const INode_t& node, XmlUANode_t& record);
  // The check of one of a node's recorded references: the node holds it.
  Status_t VerifyReference(const INode_t& node, const XmlNodesetRecord_t& reference);
  // Bad when both hold a value and the values differ, or both a status and they differ.
  static Status_t CompareDataValues(const DataValue_t* first, const DataValue_t* second);

  IntrusiveList_t<String_t>& NamespaceUris() { return namespaceUris_; }
  IntrusiveList_t<String_t>& ServerUris() { return serverUris_; }

private:
  // The address space's operation that makes a node of class I.
  template <typename I>
  using CreateOperation_t = IntrusivePtr_t<I> (IAddressSpace_t::*)(const IntrusivePtr_t<const NodeId_t>&, Status_t&);

  // What every creation shares: the record's checks, the new node with the attributes
  // of every node, then apply(node, record) for those of its class; the node shows
  // itself once they are all set.
  template <typename I, typename R, typename Apply>
  Status_t CreateNode(const IntrusivePtr_t<R>& record, CreateOperation_t<I> create, const char* name,
                      IntrusivePtr_t<INode_t>& node, Apply apply);
  template <typename I>
  Status_t BeginCreate(const XmlUANode_t& record, CreateOperation_t<I> create, IntrusivePtr_t<I>& created,
                       const char* name);
  // DataType, ValueRank and ArrayDimensions, which variables and variable types share.
  template <typename N, typename R>
  Status_t ApplyValueShape(N& node, const R& record);
  // What every verification shares: the record's node, of class I, and the attributes
  // of every node; check(node, record) compares those of its class.
  template <typename I, typename R, typename Check>
  Status_t VerifyNode(const IntrusivePtr_t<R>& record, const char* name, Check check);
  Status_t ApplyVariableValue(IVariableNode_t& node, XmlUAVariable_t& record);
  Status_t ResolveDataType(const IntrusivePtr_t<const NodeId_t>& dataType, IntrusivePtr_t<const NodeId_t>& resolved);
  Status_t NewDataValue(const IntrusivePtr_t<BaseDataType_t>& value, IntrusivePtr_t<DataValue_t>& dataValue);

  IAddressSpace_t* addressSpace_;
  bool checkExisting_;
  IntrusiveList_t<const QualifiedName_t> referenceTypeNames_;
  IntrusiveList_t<String_t> namespaceUris_;
  IntrusiveList_t<String_t> serverUris_;
};

}  // namespace travo

#endif

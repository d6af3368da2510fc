#ifndef TRAVO_HELPERS_ADDRESS_SPACE_UTILITIES_H
#define TRAVO_HELPERS_ADDRESS_SPACE_UTILITIES_H

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/base_data_type.h"
#include "types/i_runtime_type.h"

namespace travo {

template <typename T>
class Array_t;
template <typename T>
class IntrusiveList_t;
class ByteString_t;
class DataValue_t;
class Guid_t;
class IAddressSpace_t;
class IMethodNode_t;
class INode_t;
class IReference_t;
class IUserPermissions_t;
class IVariableNode_t;
class IndexRange_t;
class NodeClass_t;
class NodeId_t;
class Range_t;
class StatusCode_t;
class String_t;
class TimestampsToReturn_t;
class UInt32_t;

// Static helpers over the address space and its nodes, used by the node builders, the
// services, the subscriptions and applications, on any thread. They keep no state and
// take no lock of their own: each node and the address space guard their own data, so
// every single step is atomic but a whole operation is not (a reference pair is seen
// half made in between).
//
// Reference types and type definitions are named by their numeric identifier in
// namespace 0. A direction is true for forward references, false for inverse ones.
class AddressSpaceUtilities_t {
public:
  static constexpr uint32_t kReferences = 31;
  static constexpr uint32_t kHasTypeDefinition = 40;
  static constexpr uint32_t kHasSubtype = 45;
  static constexpr uint32_t kHasProperty = 46;
  static constexpr uint32_t kHasComponent = 47;
  // How many identifiers GenerateUniqueNumericIdentifier draws before it gives up: a
  // namespace would have to hold most of the 32-bit numbers for all of them to meet a
  // node, yet one that does cannot hang the caller.
  static constexpr uint32_t kMaxIdentifierDraws = 1u << 18;

  // A two-way reference between two nodes that hold each other: forward at the source,
  // inverse at the target. A target that takes no references keeps none, and the
  // reference still counts as made.
  static Status_t CreateReference(IAddressSpace_t& addressSpace, IntrusivePtr_t<INode_t> source,
                                  IntrusivePtr_t<INode_t> target, uint32_t referenceTypeId,
                                  const IntrusivePtr_t<const NodeId_t>& view);
  static Status_t CreateReference(IAddressSpace_t& addressSpace, IntrusivePtr_t<INode_t> source,
                                  IntrusivePtr_t<INode_t> target, uint32_t referenceTypeId);
  // The same between two existing nodes, each holding the other's NodeId only; both
  // halves are required.
  static Status_t CreateSlowReference(IAddressSpace_t& addressSpace, IntrusivePtr_t<const NodeId_t> source,
                                      IntrusivePtr_t<const NodeId_t> target, uint32_t referenceTypeId,
                                      const IntrusivePtr_t<const NodeId_t>& view);
  static Status_t CreateSlowReference(IAddressSpace_t& addressSpace, IntrusivePtr_t<const NodeId_t> source,
                                      IntrusivePtr_t<const NodeId_t> target, uint32_t referenceTypeId);
  // A type definition that is not in the address space is referenced by NodeId, one way.
  static Status_t CreateHasTypeDefintion(IAddressSpace_t& addressSpace, IntrusivePtr_t<INode_t> node,
                                         uint32_t typeDefinitionId);
  // Takes the node out of its neighbours' references: every node it references by
  // pointer loses its references back to it. The node's own references stay.
  static Status_t RemoveAllInverseReferences(IntrusivePtr_t<INode_t> node);

  // New NodeIds, whether or not a node has them. The result takes the new NodeId.
  static Status_t GenerateNumericNodeId(uint16_t namespaceIndex, uint32_t identifier, IntrusivePtr_t<NodeId_t>& result);
  static Status_t GenerateStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                       IntrusivePtr_t<NodeId_t>& result);
  static Status_t GenerateGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier, IntrusivePtr_t<NodeId_t>& result);
  static Status_t GenerateGuidNodeId(uint16_t namespaceIndex, const uint8_t* identifier,
                                     IntrusivePtr_t<NodeId_t>& result);
  static Status_t GenerateGuidNodeId(uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& result);
  static Status_t GenerateOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                       IntrusivePtr_t<NodeId_t>& result);
  static Status_t GenerateOpaqueNodeId(uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& result);
  // The same for callers that keep their NodeIds const.
  static Status_t GenerateNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                        IntrusivePtr_t<const NodeId_t>& result);
  static Status_t GenerateStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                       IntrusivePtr_t<const NodeId_t>& result);
  static Status_t GenerateGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                     IntrusivePtr_t<const NodeId_t>& result);
  static Status_t GenerateOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                       IntrusivePtr_t<const NodeId_t>& result);

  // A non-zero 32-bit identifier that no node of the namespace has at the time of the
  // lookups; 0 (reported) when the address space is missing or no free one was drawn.
  static uint32_t GenerateUniqueNumericIdentifier(uint16_t namespaceIndex,
                                                  const IntrusivePtr_t<IAddressSpace_t>& addressSpace);
  static Status_t GenerateUniqueGuid(uint16_t namespaceIndex, const IntrusivePtr_t<IAddressSpace_t>& addressSpace,
                                     Guid_t& result);

  // The first forward target of the reference type whose BrowseName has the name (its
  // namespace index is not compared). The mutable form wants a variable there.
  static Status_t GetNodeWithReferenceType(INode_t& node, IAddressSpace_t& addressSpace, const String_t& browseName,
                                           uint32_t referenceTypeId, IntrusivePtr_t<INode_t>& result);
  static Status_t GetNodeWithReferenceType(const INode_t& node, const IAddressSpace_t& addressSpace,
                                           const String_t& browseName, uint32_t referenceTypeId,
                                           IntrusivePtr_t<const INode_t>& result);
  // The node's property of that name.
  static Status_t GetProperty(INode_t& node, IAddressSpace_t& addressSpace, const String_t& browseName,
                              IntrusivePtr_t<IVariableNode_t>& result);
  static Status_t GetProperty(const INode_t& node, const IAddressSpace_t& addressSpace, const String_t& browseName,
                              IntrusivePtr_t<const IVariableNode_t>& result);
  // The node's first reference of the type in the direction; BadNotFound without one.
  static Status_t GetReference(const INode_t& node, uint32_t referenceTypeId, bool forward,
                               IntrusivePtr_t<const IReference_t>& result);
  static Status_t GetReference(const INode_t& node, uint32_t referenceTypeId, bool forward,
                               IntrusivePtr_t<IReference_t>& result);
  // The target of that first reference; empty without one.
  static IntrusivePtr_t<const INode_t> GetTarget(const INode_t& node, const IAddressSpace_t& addressSpace,
                                                 uint32_t referenceTypeId, bool forward);
  static IntrusivePtr_t<const INode_t> GetTarget(const INode_t& node, const IAddressSpace_t& addressSpace,
                                                 uint32_t referenceTypeId);
  static IntrusivePtr_t<INode_t> GetTarget(INode_t& node, IAddressSpace_t& addressSpace, uint32_t referenceTypeId,
                                           bool forward);
  static IntrusivePtr_t<INode_t> GetTarget(INode_t& node, IAddressSpace_t& addressSpace, uint32_t referenceTypeId);
  // Appends every target of the type in the direction that can be found; the list is
  // not emptied first.
  static Status_t GetTargets(const INode_t& node, const IAddressSpace_t& addressSpace, uint32_t referenceTypeId,
                             bool forward, IntrusiveList_t<const INode_t>& targets);
  static Status_t GetTargets(const INode_t& node, const IAddressSpace_t& addressSpace, uint32_t referenceTypeId,
                             IntrusiveList_t<const INode_t>& targets);
  // A copy of the NodeId of the node's type definition.
  static Status_t GetTypeDefinition(const INode_t& node, const IAddressSpace_t& addressSpace,
                                    IntrusivePtr_t<NodeId_t>& result);

  // Whether the type is the supertype or derives from it along HasSubtype; every type
  // counts as a subtype of References. A cycle of HasSubtype references ends the walk.
  static bool IsSubtypeOf(const NodeId_t& type, const NodeId_t& supertype, const IAddressSpace_t& addressSpace);
  static bool IsAttributeValidForNodeClass(uint32_t attributeId, int32_t nodeClass);
  static bool IsAttributeValidForNodeClass(uint32_t attributeId, const NodeClass_t& nodeClass);
  // Whether the object has the method as a component.
  static bool IsMethodOfObject(const IMethodNode_t& method, const INode_t& object, const IAddressSpace_t& addressSpace);
  // The same, and with the flag along the node's supertypes up to the stop type (which
  // is not searched).
  static bool IsMethodOfObjectOrSupertypes(const IMethodNode_t& method, const INode_t& node,
                                           const IAddressSpace_t& addressSpace, bool searchSupertypes,
                                           uint32_t stopTypeId);

  // Reads one attribute into the result without ever waiting: a Value that only its
  // reader/writer can give later is BadNotReadable, and the caller goes the
  // asynchronous way itself. Everything but Value lands in the result's Value alone.
  static Status_t ReadNodeAttributeSynchronously(const INode_t& node, uint32_t attributeId,
                                                 const IUserPermissions_t& userPermissions,
                                                 const ArrayUA_t<String_t>& localeIds, int32_t maxAge,
                                                 uint32_t timeoutHint, const TimestampsToReturn_t& timestampsToReturn,
                                                 const Array_t<IndexRange_t>& indexRange, DataValue_t& result);

  // A number, or every element of a numeric array, within Low..High, both inclusive.
  static Status_t RangeCheck(const Range_t& range, const BaseDataType_t& value);
  // Instances for SByte_t, Byte_t, Int16_t, UInt16_t, Int32_t, UInt32_t, Int64_t,
  // UInt64_t, Float_t and Double_t.
  template <typename T>
  static bool IsInRange(const Range_t& range, const BaseDataType_t& value, Status_t& status);
  // Whether the value may stand where the DataType (null: any), the ValueRank and the
  // ArrayDimensions (null: none) are declared: its type is the DataType or one of its
  // subtypes (an enumeration as Int32, a subtype of a built-in type as that built-in
  // type), its rank the declared one, its lengths within the declared ones. A null
  // value fits nowhere. Good or BadTypeMismatch; read-only on the address space.
  static Status_t CheckValueType(const BaseDataType_t* value, const NodeId_t* dataType, int32_t valueRank,
                                 const ArrayUA_t<UInt32_t>* arrayDimensions, const IAddressSpace_t& addressSpace);
  // Checks a call's arguments against the method's InputArguments property and gives
  // each argument its own result.
  static Status_t ValidateInputArguments(const ArrayUA_t<BaseDataType_t>& inputArguments, const IMethodNode_t* method,
                                         const IAddressSpace_t& addressSpace,
                                         ArrayUA_t<StatusCode_t>& inputArgumentResults);
  // Exactly one argument per output, each of the output's class; the outputs change
  // only when all of them fit.
  template <typename... T>
  static Status_t CastInputArguments(const ArrayUA_t<BaseDataType_t>& inputArguments, IntrusivePtr_t<T>&... outputs);

private:
  template <typename T>
  static bool CastArgument(const ArrayUA_t<BaseDataType_t>& inputArguments, uint32_t index, IntrusivePtr_t<T>& output)
  {
    const IntrusivePtr_t<BaseDataType_t>& argument = inputArguments[index];
    if (!argument.is_set()) return false;
    output = RuntimeCast<T>(argument.get());
    return output.is_set();
  }
  template <typename... T, size_t... I>
  static bool CastArguments(const ArrayUA_t<BaseDataType_t>& inputArguments, std::index_sequence<I...>,
                            IntrusivePtr_t<T>&... outputs)
  {
    return (CastArgument(inputArguments, uint32_t(I), outputs) && ...);
  }
};

template <typename... T>
Status_t AddressSpaceUtilities_t::CastInputArguments(const ArrayUA_t<BaseDataType_t>& inputArguments,
                                                     IntrusivePtr_t<T>&... outputs)
{
  if (inputArguments.Count() != sizeof...(T)) {
    return TRAVO_REPORT("travo::AddressSpaceUtilities_t::CastInputArguments", BadTypeMismatch);
  }
  std::tuple<IntrusivePtr_t<T>...> typed;
  bool fits = std::apply(
      [&inputArguments](IntrusivePtr_t<T>&... casts) {
        return CastArguments<T...>(inputArguments, std::index_sequence_for<T...>(), casts...);
      },
      typed);
  if (!fits) return TRAVO_REPORT("travo::AddressSpaceUtilities_t::CastInputArguments", BadTypeMismatch);
  std::tie(outputs...) = typed;
  return Status_t();
}

}  // namespace travo

#endif

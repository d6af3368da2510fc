#ifndef TRAVO_TYPES_BROWSE_STRUCTURES_H
#define TRAVO_TYPES_BROWSE_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/browse_direction.h"
#include "types/byte_string.h"
#include "types/date_time.h"
#include "types/expanded_node_id.h"
#include "types/field_descriptors.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/structure_of.h"

namespace travo {

// The view a browse looks through. A decoded description always has a view id, the
// null NodeId when the client names none; one built in code has none until it is set.
class ViewDescription_t : public StructureOf_t<ViewDescription_t> {
public:
  static constexpr uint32_t kTypeId = 511;
  static constexpr uint32_t kEncodingId = 513;
  TRAVO_STRUCTURE_NAMES(ViewDescription_t)

  IntrusivePtr_t<NodeId_t>& ViewId() { return viewId_; }
  IntrusivePtr_t<const NodeId_t> ViewId() const { return IntrusivePtr_t<const NodeId_t>(viewId_); }
  DateTime_t& Timestamp() { return timestamp_; }
  const DateTime_t& Timestamp() const { return timestamp_; }
  UInt32_t& ViewVersion() { return viewVersion_; }
  const UInt32_t& ViewVersion() const { return viewVersion_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kRequired, kOptional>(&ViewDescription_t::viewId_),
                           Field(&ViewDescription_t::timestamp_), Field(&ViewDescription_t::viewVersion_));
  }

private:
  IntrusivePtr_t<NodeId_t> viewId_;
  DateTime_t timestamp_;
  UInt32_t viewVersion_;
};

// One node to browse, with its filters. The masks are taken as they come: unknown bits
// stay in them.
class BrowseDescription_t : public StructureOf_t<BrowseDescription_t> {
public:
  static constexpr uint32_t kTypeId = 514;
  static constexpr uint32_t kEncodingId = 516;
  TRAVO_STRUCTURE_NAMES(BrowseDescription_t)

  // ResultMask bits, one per field of a reference description.
  static constexpr uint32_t kResultReferenceType = 0x01;
  static constexpr uint32_t kResultIsForward = 0x02;
  static constexpr uint32_t kResultNodeClass = 0x04;
  static constexpr uint32_t kResultBrowseName = 0x08;
  static constexpr uint32_t kResultDisplayName = 0x10;
  static constexpr uint32_t kResultTypeDefinition = 0x20;

  IntrusivePtr_t<NodeId_t>& NodeId() { return nodeId_; }
  IntrusivePtr_t<const NodeId_t> NodeId() const { return IntrusivePtr_t<const NodeId_t>(nodeId_); }
  BrowseDirection_t& BrowseDirection() { return browseDirection_; }
  const BrowseDirection_t& BrowseDirection() const { return browseDirection_; }
  IntrusivePtr_t<NodeId_t>& ReferenceTypeId() { return referenceTypeId_; }
  IntrusivePtr_t<const NodeId_t> ReferenceTypeId() const { return IntrusivePtr_t<const NodeId_t>(referenceTypeId_); }
  Boolean_t& IncludeSubtypes() { return includeSubtypes_; }
  const Boolean_t& IncludeSubtypes() const { return includeSubtypes_; }
  UInt32_t& NodeClassMask() { return nodeClassMask_; }
  const UInt32_t& NodeClassMask() const { return nodeClassMask_; }
  UInt32_t& ResultMask() { return resultMask_; }
  const UInt32_t& ResultMask() const { return resultMask_; }

  // Whether a node of this class passes the node class filter: an empty mask passes
  // every node; otherwise only a single node-class bit that the mask holds.
  bool IsNodeClassIncluded(uint32_t nodeClass) const;

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kRequired, kRequired>(&BrowseDescription_t::nodeId_),
                           Field(&BrowseDescription_t::browseDirection_),
                           NodeIdField<kOptional, kOptional>(&BrowseDescription_t::referenceTypeId_),
                           Field(&BrowseDescription_t::includeSubtypes_), Field(&BrowseDescription_t::nodeClassMask_),
                           Field(&BrowseDescription_t::resultMask_));
  }

private:
  IntrusivePtr_t<NodeId_t> nodeId_;
  BrowseDirection_t browseDirection_;
  IntrusivePtr_t<NodeId_t> referenceTypeId_;
  Boolean_t includeSubtypes_;
  UInt32_t nodeClassMask_;
  UInt32_t resultMask_;
};

inline bool BrowseDescription_t::IsNodeClassIncluded(uint32_t nodeClass) const
{
  uint32_t mask = nodeClassMask_.Value();
  if (mask == 0) return true;
  // Exactly one of the eight node-class bits; 0, 3 or 256 name no node class.
  if (nodeClass == 0 || nodeClass > 0x80 || (nodeClass & (nodeClass - 1)) != 0) return false;
  return (mask & nodeClass) != 0;
}

// One reference a browse found. The browse fills only the fields its result mask
// asks for; the others keep their defaults and go out as such.
class ReferenceDescription_t : public StructureOf_t<ReferenceDescription_t> {
public:
  static constexpr uint32_t kTypeId = 518;
  static constexpr uint32_t kEncodingId = 520;
  TRAVO_STRUCTURE_NAMES(ReferenceDescription_t)

  IntrusivePtr_t<NodeId_t>& ReferenceTypeId() { return referenceTypeId_; }
  IntrusivePtr_t<const NodeId_t> ReferenceTypeId() const { return IntrusivePtr_t<const NodeId_t>(referenceTypeId_); }
  Boolean_t& IsForward() { return isForward_; }
  const Boolean_t& IsForward() const { return isForward_; }
  ExpandedNodeId_t& NodeId() { return nodeId_; }
  const ExpandedNodeId_t& NodeId() const { return nodeId_; }
  QualifiedName_t& BrowseName() { return browseName_; }
  const QualifiedName_t& BrowseName() const { return browseName_; }
  LocalizedText_t& DisplayName() { return displayName_; }
  const LocalizedText_t& DisplayName() const { return displayName_; }
  NodeClass_t& NodeClass() { return nodeClass_; }
  const NodeClass_t& NodeClass() const { return nodeClass_; }
  ExpandedNodeId_t& TypeDefinition() { return typeDefinition_; }
  const ExpandedNodeId_t& TypeDefinition() const { return typeDefinition_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kRequired, kOptional>(&ReferenceDescription_t::referenceTypeId_),
                           Field(&ReferenceDescription_t::isForward_), Field(&ReferenceDescription_t::nodeId_),
                           Field(&ReferenceDescription_t::browseName_), Field(&ReferenceDescription_t::displayName_),
                           Field(&ReferenceDescription_t::nodeClass_),
                           Field(&ReferenceDescription_t::typeDefinition_));
  }

private:
  IntrusivePtr_t<NodeId_t> referenceTypeId_;
  Boolean_t isForward_;
  ExpandedNodeId_t nodeId_;
  QualifiedName_t browseName_;
  LocalizedText_t displayName_;
  NodeClass_t nodeClass_;
  ExpandedNodeId_t typeDefinition_;
};

// What a browse found for one node. The continuation point may be a packed browse
// state, which writes itself; only its bytes are ever compared, copied or decoded.
class BrowseResult_t : public StructureOf_t<BrowseResult_t> {
public:
  static constexpr uint32_t kTypeId = 522;
  static constexpr uint32_t kEncodingId = 524;
  TRAVO_STRUCTURE_NAMES(BrowseResult_t)

  StatusCode_t& StatusCode() { return statusCode_; }
  const StatusCode_t& StatusCode() const { return statusCode_; }
  IntrusivePtr_t<ByteString_t>& ContinuationPoint() { return continuationPoint_; }
  IntrusivePtr_t<const ByteString_t> ContinuationPoint() const
  {
    return IntrusivePtr_t<const ByteString_t>(continuationPoint_);
  }
  ArrayUA_t<ReferenceDescription_t>& References() { return references_; }
  const ArrayUA_t<ReferenceDescription_t>& References() const { return references_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&BrowseResult_t::statusCode_), Field(&BrowseResult_t::continuationPoint_),
                           Field(&BrowseResult_t::references_));
  }

private:
  StatusCode_t statusCode_;
  IntrusivePtr_t<ByteString_t> continuationPoint_;
  ArrayUA_t<ReferenceDescription_t> references_;
};

}  // namespace travo

#endif

#ifndef TRAVO_TYPES_BROWSE_PATH_STRUCTURES_H
#define TRAVO_TYPES_BROWSE_PATH_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/expanded_node_id.h"
#include "types/field_descriptors.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/structure_of.h"

namespace travo {

// One step of a browse path.
class RelativePathElement_t : public StructureOf_t<RelativePathElement_t> {
public:
  static constexpr uint32_t kTypeId = 537;
  static constexpr uint32_t kEncodingId = 539;
  TRAVO_STRUCTURE_NAMES(RelativePathElement_t)

  IntrusivePtr_t<NodeId_t>& ReferenceTypeId() { return referenceTypeId_; }
  IntrusivePtr_t<const NodeId_t> ReferenceTypeId() const { return IntrusivePtr_t<const NodeId_t>(referenceTypeId_); }
  Boolean_t& IsInverse() { return isInverse_; }
  const Boolean_t& IsInverse() const { return isInverse_; }
  Boolean_t& IncludeSubtypes() { return includeSubtypes_; }
  const Boolean_t& IncludeSubtypes() const { return includeSubtypes_; }
  QualifiedName_t& TargetName() { return targetName_; }
  const QualifiedName_t& TargetName() const { return targetName_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kOptional, kOptional>(&RelativePathElement_t::referenceTypeId_),
                           Field(&RelativePathElement_t::isInverse_), Field(&RelativePathElement_t::includeSubtypes_),
                           Field(&RelativePathElement_t::targetName_));
  }

private:
  IntrusivePtr_t<NodeId_t> referenceTypeId_;
  Boolean_t isInverse_;
  Boolean_t includeSubtypes_;
  QualifiedName_t targetName_;
};

// A starting node and the steps to follow from it. The steps are held directly: on
// the wire a relative path is nothing but their array.
class BrowsePath_t : public StructureOf_t<BrowsePath_t> {
public:
  static constexpr uint32_t kTypeId = 543;
  static constexpr uint32_t kEncodingId = 545;
  TRAVO_STRUCTURE_NAMES(BrowsePath_t)

  IntrusivePtr_t<NodeId_t>& StartingNode() { return startingNode_; }
  IntrusivePtr_t<const NodeId_t> StartingNode() const { return IntrusivePtr_t<const NodeId_t>(startingNode_); }
  ArrayUA_t<RelativePathElement_t>& RelativePath() { return relativePath_; }
  const ArrayUA_t<RelativePathElement_t>& RelativePath() const { return relativePath_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kRequired, kRequired>(&BrowsePath_t::startingNode_),
                           Field(&BrowsePath_t::relativePath_));
  }

private:
  IntrusivePtr_t<NodeId_t> startingNode_;
  ArrayUA_t<RelativePathElement_t> relativePath_;
};

// A node a path reached. The remaining path index defaults to 0: whoever fills a
// target sets it.
class BrowsePathTarget_t : public StructureOf_t<BrowsePathTarget_t> {
public:
  static constexpr uint32_t kTypeId = 546;
  static constexpr uint32_t kEncodingId = 548;
  TRAVO_STRUCTURE_NAMES(BrowsePathTarget_t)

  ExpandedNodeId_t& TargetId() { return targetId_; }
  const ExpandedNodeId_t& TargetId() const { return targetId_; }
  UInt32_t& RemainingPathIndex() { return remainingPathIndex_; }
  const UInt32_t& RemainingPathIndex() const { return remainingPathIndex_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&BrowsePathTarget_t::targetId_), Field(&BrowsePathTarget_t::remainingPathIndex_));
  }

private:
  ExpandedNodeId_t targetId_;
  UInt32_t remainingPathIndex_;
};

class BrowsePathResult_t : public StructureOf_t<BrowsePathResult_t> {
public:
  static constexpr uint32_t kTypeId = 549;
  static constexpr uint32_t kEncodingId = 551;
  TRAVO_STRUCTURE_NAMES(BrowsePathResult_t)

  StatusCode_t& StatusCode() { return statusCode_; }
  const StatusCode_t& StatusCode() const { return statusCode_; }
  ArrayUA_t<BrowsePathTarget_t>& Targets() { return targets_; }
  const ArrayUA_t<BrowsePathTarget_t>& Targets() const { return targets_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&BrowsePathResult_t::statusCode_), Field(&BrowsePathResult_t::targets_));
  }

private:
  StatusCode_t statusCode_;
  ArrayUA_t<BrowsePathTarget_t> targets_;
};

}  // namespace travo

#endif

#ifndef TRAVO_TYPES_EXPANDED_NODE_ID_H
#define TRAVO_TYPES_EXPANDED_NODE_ID_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/value.h"

namespace travo {

// A NodeId that may name its namespace by URI or live on another server.
class ExpandedNodeId_t : public Value_t<ExpandedNodeId_t, BaseDataType_t> {
public:
  typedef Value_t<ExpandedNodeId_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 18;
  static constexpr const char* kCopyFromName = "travo::ExpandedNodeId_t::CopyFrom";

  ExpandedNodeId_t() {}
  ~ExpandedNodeId_t() override {}

  IntrusivePtr_t<NodeId_t>& NodeId() { return nodeId_; }
  IntrusivePtr_t<const NodeId_t> NodeId() const { return IntrusivePtr_t<const NodeId_t>(nodeId_); }
  // The same without a count, for a look while the value lives (the encoder's).
  const NodeId_t* LentNodeId() const { return nodeId_.get(); }
  String_t& NamespaceUri() { return namespaceUri_; }
  const String_t& NamespaceUri() const { return namespaceUri_; }
  UInt32_t& ServerIndex() { return serverIndex_; }
  const UInt32_t& ServerIndex() const { return serverIndex_; }

  bool operator==(const ExpandedNodeId_t& other) const;
  bool operator>(const ExpandedNodeId_t& other) const;
  // The copy gets a NodeId object of its own, never the source's. A value without a
  // NodeId cannot be copied (BadUnexpectedError).
  Status_t CopyFrom(const ExpandedNodeId_t& source);

private:
  IntrusivePtr_t<NodeId_t> nodeId_;
  String_t namespaceUri_;
  UInt32_t serverIndex_;
};

}  // namespace travo

#endif

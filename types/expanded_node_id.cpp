#include "types/expanded_node_id.h"

#include "runtime/trace.h"
#include "types/optional_field.h"

namespace travo {

bool ExpandedNodeId_t::operator==(const ExpandedNodeId_t& other) const
{
  return OptionalFieldsEqual(nodeId_, other.nodeId_) && namespaceUri_ == other.namespaceUri_ &&
         serverIndex_ == other.serverIndex_;
}

bool ExpandedNodeId_t::operator>(const ExpandedNodeId_t& other) const
{
  return OptionalFieldGreater(nodeId_, other.nodeId_) && namespaceUri_ > other.namespaceUri_ &&
         serverIndex_ > other.serverIndex_;
}

Status_t ExpandedNodeId_t::CopyFrom(const ExpandedNodeId_t& source)
{
  if (!source.nodeId_.is_set()) return TRAVO_REPORT("travo::ExpandedNodeId_t::CopyFrom", BadUnexpectedError);
  if (&source == this) return Status_t();
  Status_t status = source.nodeId_->Duplicate(nodeId_);
  if (status.IsBad()) return status;
  status = namespaceUri_.CopyFrom(source.namespaceUri_);
  if (status.IsBad()) return status;
  return serverIndex_.CopyFrom(source.serverIndex_);
}

}  // namespace travo

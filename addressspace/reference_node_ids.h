#ifndef TRAVO_ADDRESSSPACE_REFERENCE_NODE_IDS_H
#define TRAVO_ADDRESSSPACE_REFERENCE_NODE_IDS_H

#include "addressspace/i_reference.h"
#include "runtime/intrusive_ptr.h"
#include "types/node_id.h"

namespace travo {

// The reference's type NodeId, lent when the reference can lend it, else held in
// holder for as long as the caller looks at it.
inline const NodeId_t* ReferenceTypeIdOf(const IReference_t& reference, IntrusivePtr_t<const NodeId_t>& holder)
{
  const NodeId_t* lent = reference.LentReferenceTypeId();
  if (lent != nullptr) return lent;
  holder = reference.ReferenceTypeId();
  return holder.get();
}

// Likewise the reference's target NodeId.
inline const NodeId_t* TargetNodeIdOf(const IReference_t& reference, IntrusivePtr_t<const NodeId_t>& holder)
{
  const NodeId_t* lent = reference.LentTargetNodeId();
  if (lent != nullptr) return lent;
  holder = reference.TargetNodeId();
  return holder.get();
}

}  // namespace travo

#endif

#ifndef TRAVO_ADDRESSSPACE_I_ADDRESS_SPACE_LISTENER_H
#define TRAVO_ADDRESSSPACE_I_ADDRESS_SPACE_LISTENER_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"

namespace travo {

class IDataTypeNode_t;
class IMethodNode_t;
class INode_t;
class IObjectNode_t;
class IObjectTypeNode_t;
class IReferenceTypeNode_t;
class IVariableNode_t;
class IVariableTypeNode_t;
class IViewNode_t;
class NodeTypeMask_t;

// Told of the nodes that the address space creates and removes, on the caller's thread
// and without the address space's lock, for the node classes that NodeTypesOfInterest
// names (its bits are the NodeClass values).
class IAddressSpaceListener_t : public virtual IRefCount_t {
public:
  ~IAddressSpaceListener_t() override {}

  virtual void NodeAdded(const IntrusivePtr_t<IReferenceTypeNode_t>& node) = 0;
  virtual void NodeAdded(const IntrusivePtr_t<IDataTypeNode_t>& node) = 0;
  virtual void NodeAdded(const IntrusivePtr_t<IVariableTypeNode_t>& node) = 0;
  virtual void NodeAdded(const IntrusivePtr_t<IVariableNode_t>& node) = 0;
  virtual void NodeAdded(const IntrusivePtr_t<IMethodNode_t>& node) = 0;
  virtual void NodeAdded(const IntrusivePtr_t<IViewNode_t>& node) = 0;
  virtual void NodeAdded(const IntrusivePtr_t<IObjectTypeNode_t>& node) = 0;
  virtual void NodeAdded(const IntrusivePtr_t<IObjectNode_t>& node) = 0;
  virtual void NodeRemoved(const IntrusivePtr_t<INode_t>& node) = 0;
  virtual NodeTypeMask_t NodeTypesOfInterest(const INode_t& node, uint32_t nodeClass) = 0;
};

}  // namespace travo

#endif

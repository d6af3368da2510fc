#ifndef TRAVO_ADDRESSSPACE_I_NODE_REFERENCES_CHANGED_LISTENER_H
#define TRAVO_ADDRESSSPACE_I_NODE_REFERENCES_CHANGED_LISTENER_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"

namespace travo {

class IDataTypeNode_t;
class IMethodNode_t;
class IObjectNode_t;
class IObjectTypeNode_t;
class IReference_t;
class IReferenceTypeNode_t;
class IVariableNode_t;
class IVariableTypeNode_t;
class IViewNode_t;

// Told of every reference added to or removed from a node. Additions are told after
// the node's lock is released; removals while it is still held, so a listener of
// removals may call back into the node (the lock is re-entrant) but must not wait for
// another thread that needs it.
class INodeReferencesChangedListener_t : public virtual IRefCount_t {
public:
  ~INodeReferencesChangedListener_t() override {}

  virtual void ReferenceAdded(IReferenceTypeNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceAdded(IDataTypeNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceAdded(IVariableTypeNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceAdded(IVariableNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceAdded(IMethodNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceAdded(IViewNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceAdded(IObjectTypeNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceAdded(IObjectNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceRemoved(IReferenceTypeNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceRemoved(IDataTypeNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceRemoved(IVariableTypeNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceRemoved(IVariableNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceRemoved(IMethodNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceRemoved(IViewNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceRemoved(IObjectTypeNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual void ReferenceRemoved(IObjectNode_t& node, const IntrusivePtr_t<IReference_t>& reference) = 0;
};

}  // namespace travo

#endif

#ifndef TRAVO_ADDRESSSPACE_I_NODE_ATTRIBUTE_CHANGED_LISTENER_H
#define TRAVO_ADDRESSSPACE_I_NODE_ATTRIBUTE_CHANGED_LISTENER_H

#include <cstdint>

#include "runtime/ref_count.h"

namespace travo {

class AttributeIdMask_t;
class IDataTypeNode_t;
class IMethodNode_t;
class INode_t;
class IObjectNode_t;
class IObjectTypeNode_t;
class IReferenceTypeNode_t;
class IVariableNode_t;
class IVariableTypeNode_t;
class IViewNode_t;

// Told after a node's attribute has changed, with the node's lock released, once per
// registration, for the attributes that AttributesOfInterest names.
class INodeAttributeChangedListener_t : public virtual IRefCount_t {
public:
  ~INodeAttributeChangedListener_t() override {}

  virtual void AttributeChanged(IReferenceTypeNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeChanged(IDataTypeNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeChanged(IVariableTypeNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeChanged(IVariableNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeChanged(IMethodNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeChanged(IViewNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeChanged(IObjectTypeNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeChanged(IObjectNode_t& node, uint32_t attributeId) = 0;
  virtual AttributeIdMask_t AttributesOfInterest(const INode_t& node) = 0;
};

}  // namespace travo

#endif
